#pragma once
// The city's roads as scene data: junction positions and the roads between them, in the
// graph object's own coordinates, authored as lists of records:
//   { "type": "RoadGraph", "fields": { "laneWidth": 3.5, "roadWidth": 8,
//       "nodes": [ { "position": [0, 0, 0] }, { "position": [150, 0, 0] } ],
//       "edges": [ { "from": 0, "to": 1 } ] } }
// Queries take and give world positions. The network behind them is rebuilt whenever the
// data changed; bad data (an edge to a missing node ...) is logged once and leaves the
// network empty, so queries find nothing.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/paths/RoadNetwork.h"

#include <cstdint>
#include <vector>

namespace eng {

struct RoadNode {
    Vec3 position{0};
    static void Describe(FieldTable<RoadNode>& t);
};

class RoadGraph : public Component {
public:
    const std::vector<RoadNode>& nodes() const { return nodes_; }
    const std::vector<RoadEdge>& edges() const { return edges_; }
    float laneWidth() const { return laneWidth_; }
    float roadWidth() const { return roadWidth_; }  // kerb to kerb
    void SetRoads(std::vector<RoadNode> nodes, std::vector<RoadEdge> edges);
    void SetWidths(float laneWidth, float roadWidth);

    // In the graph object's coordinates.
    const RoadNetwork& network() const;

    int NearestNode(const Vec3& position) const;  // -1 without nodes
    Vec3 NodePosition(int node) const;
    RoadLocation NearestPoint(const Vec3& position) const;
    RoadRoute FindRoute(const Vec3& from, const Vec3& to) const;
    // Metres along the lanes from `from` to `to`; -1 when there is no route.
    float RouteLength(const Vec3& from, const Vec3& to) const;

private:
    friend void RegisterPathTypes();
    uint64_t Fingerprint() const;

    std::vector<RoadNode> nodes_;
    std::vector<RoadEdge> edges_;
    float laneWidth_ = 3.5f;
    float roadWidth_ = 8;

    mutable RoadNetwork network_;
    mutable uint64_t builtFrom_ = 0;
    mutable bool built_ = false;
};

}  // namespace eng
