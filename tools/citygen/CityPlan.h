#pragma once
// The layout of the city, about 2 x 2 km: a street grid every 150 m inside a ring road
// (a square of 1800 m with its corners cut), two diagonal avenues, a hill in the
// north-west with a road up each of its four sides to a plateau, a park in the east, the
// harbour along the south coast. x runs east, z north, y up.
#include "engine/math/Math.h"
#include "engine/paths/RoadNetwork.h"
#include "tools/citygen/Geometry2D.h"

#include <map>
#include <utility>
#include <vector>

namespace citygen {

constexpr float kRing = 900;     // the ring road's straight sides lie at x or z = +-900
constexpr float kStep = 150;     // street grid spacing
constexpr float kChamfer = 150;  // the ring's cut corners
constexpr float kLaneWidth = 3.5f;
constexpr float kRoadWidth = 8;
constexpr float kRoadHalf = kRoadWidth / 2;
constexpr float kCoast = -960;    // z of the quay edge; the sea lies south of it
constexpr float kMapEdge = 1300;  // land ends here on the other three sides

// A hill shaped like a truncated pyramid: a square plateau whose four sides slope at
// different angles (8 to 14 degrees) down to the ground.
struct Hill {
    float x0 = -600, x1 = -450, z0 = 450, z1 = 600;  // the plateau
    float height = 24;
    float west, east, south, north;  // horizontal run of each side, m

    Hill();
    P2 centre() const { return {(x0 + x1) / 2, (z0 + z1) / 2}; }
    float HeightAt(float x, float z) const;
    // Corners of the foot, anticlockwise from south-west.
    Polygon Foot() const;
};

// Which part of the city a street-grid cell (its south-west corner) belongs to.
enum class District { Downtown, Midtown, Houses, Harbour, Park, Hill, Outside };
District DistrictOf(float x0, float z0);

// The road graph, built node by node; nodes are found again by their plan position.
class RoadPlan {
public:
    int Find(float x, float z) const;  // -1 when there is none
    int Node(float x, float z, float y = 0);
    void Edge(int a, int b);
    // Replaces the edge a-b by a-m and m-b.
    void Split(int a, int b, int m);
    // The nodes on the straight line from a to b, in order (both ends included); throws
    // std::logic_error when they are not joined one to the next.
    std::vector<int> Along(int a, int b) const;

    const std::vector<eng::Vec3>& nodes() const { return nodes_; }
    const std::vector<eng::RoadEdge>& edges() const { return edges_; }
    bool HasEdge(int a, int b) const;

private:
    static std::pair<long, long> Key(float x, float z);
    std::vector<eng::Vec3> nodes_;
    std::vector<eng::RoadEdge> edges_;
    std::map<std::pair<long, long>, int> byPlace_;
};

RoadPlan MakeRoads(const Hill& hill);

}  // namespace citygen
