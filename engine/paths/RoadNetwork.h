#pragma once
// Roads as a graph: junctions (nodes) joined by straight two-lane roads (edges); a curve
// is a chain of short edges. Traffic keeps right: each direction's lane runs half a lane
// width to the right of the centre line. Routes are shortest paths (A*) along the centre
// lines, handed out as the lane a vehicle drives, with the junction corners rounded off
// inside the kerbs.
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace eng {

template <class Owner>
class FieldTable;

struct RoadEdge {
    int32_t from = 0;
    int32_t to = 0;
    static void Describe(FieldTable<RoadEdge>& t);
};

// Where a position meets the network: the nearest point on a centre line.
struct RoadLocation {
    int edge = -1;    // -1 when the network has no roads
    float along = 0;  // metres from the edge's `from` node
    Vec3 point{0};
    float distance = 0;  // from the position to `point`
};

struct RoadRoute {
    bool found = false;
    std::vector<Vec3> points;  // lane points from the start to the destination
    std::vector<int> nodes;    // junctions passed, in order
    float length = 0;          // along `points`
};

class RoadNetwork {
public:
    // Most metres between two route points on a straight road.
    static constexpr float kPointSpacing = 8;
    // Room kept between a rounded corner and the kerb it turns round (half a car and some).
    static constexpr float kKerbClearance = 1.2f;

    RoadNetwork() = default;
    // Throws std::invalid_argument naming the first bad input: an edge with an unknown
    // node, an edge back to its own node or of no length, lanes that do not fit the road.
    RoadNetwork(std::vector<Vec3> nodes, std::vector<RoadEdge> edges, float laneWidth, float roadWidth);

    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    int edgeCount() const { return static_cast<int>(edges_.size()); }
    const Vec3& node(int i) const { return nodes_[static_cast<size_t>(i)]; }
    const RoadEdge& edge(int e) const { return edges_[static_cast<size_t>(e)]; }
    float edgeLength(int e) const { return lengths_[static_cast<size_t>(e)]; }
    // The edges that meet at node i.
    const std::vector<int>& edgesAt(int i) const { return adjacency_[static_cast<size_t>(i)]; }
    float laneWidth() const { return laneWidth_; }
    float roadWidth() const { return roadWidth_; }

    // -1 when there are no nodes.
    int NearestNode(const Vec3& p) const;
    RoadLocation NearestPoint(const Vec3& p) const;
    Vec3 PointOnEdge(int edge, float along) const;
    // The point of edge `edge` at `along`, on the lane of the direction that runs towards
    // the edge's `to` node (towardsTo) or its `from` node.
    Vec3 LanePoint(int edge, float along, bool towardsTo) const;
    // Every node reachable from every other (true for an empty network).
    bool Connected() const;

    // Shortest route between the points of the network nearest to `from` and `to`.
    RoadRoute FindRoute(const Vec3& from, const Vec3& to) const;
    // The lane that follows a centre line through `centre` (junctions, usually), corners
    // rounded, a point at least every kPointSpacing metres; closed: back to the start.
    std::vector<Vec3> LanePath(std::vector<Vec3> centre, bool closed) const;

private:
    std::vector<Vec3> nodes_;
    std::vector<RoadEdge> edges_;
    std::vector<float> lengths_;
    std::vector<std::vector<int>> adjacency_;
    float laneWidth_ = 3.5f;
    float roadWidth_ = 8;
};

}  // namespace eng
