/*
 * Checks a road network made of nodes and edges: which input its constructor refuses, what the
 * nearest-point queries return, where lanes lie and how routes run. Most networks come from one
 * helper that fixes the lane and road widths. Routes are judged by what must hold at their points,
 * such as spacing, change of heading and distance from kerbs, and not against a stored list of
 * points. The last two tests use a network without nodes, which lends only its widths to a lane
 * laid along a given path.
 */
#include "engine/paths/RoadNetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace eng;

namespace {

// Half of each is what the tests work with: a lane runs 1.75 m from the centre line and the kerb
// is 4 m from it.
constexpr float kLane = 3.5f, kRoad = 8;

RoadNetwork Network(std::vector<Vec3> nodes, std::vector<RoadEdge> edges) {
    return RoadNetwork(std::move(nodes), std::move(edges), kLane, kRoad);
}

// An L: up +z from the origin for 100 m, then right (+x) for 100 m.
RoadNetwork Ell() { return Network({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}}, {{0, 1}, {1, 2}}); }

// The x difference goes first so that +z is 0 degrees and +x is 90. Height is left out, so a slope
// does not count as a turn.
float PlanHeading(const Vec3& a, const Vec3& b) { return std::atan2(b.x - a.x, b.z - a.z) * math::kRad2Deg; }

// Distance from `p` to the nearest centre line, in plan.
float ToCentre(const RoadNetwork& n, const Vec3& p) {
    // The nearest point is found in three dimensions; only the distance afterwards drops the
    // height.
    const RoadLocation l = n.NearestPoint(p);
    return glm::length(Vec3(p.x - l.point.x, 0, p.z - l.point.z));
}

void ExpectSmoothAndDense(const std::vector<Vec3>& points) {
    // Lists of fewer than two points pass both loops unchecked, so callers first make sure that
    // there is a route or a lane.
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_LE(glm::distance(points[i - 1], points[i]), RoadNetwork::kPointSpacing + 1e-3f) << "at point " << i;
    for (size_t i = 2; i < points.size(); ++i) {
        // Headings of 179 and -179 degrees are 2 degrees apart, where a plain subtraction would
        // give 358.
        const float turn = math::DeltaAngle(PlanHeading(points[i - 2], points[i - 1]), PlanHeading(points[i - 1], points[i]));
        EXPECT_LE(std::abs(turn), 20.0f) << "at point " << i;
    }
}

TEST(RoadNetwork, BadInputIsRefusedWithTheReason) {
    struct Case {
        std::vector<Vec3> nodes;
        std::vector<RoadEdge> edges;
        float lane, road;
        // The whole text is compared, including the six decimals of the widths. The last two cases
        // have no nodes or edges, so just the widths can be at fault: two lanes of 4.5 m need 9 m
        // of an 8 m road, and a width of 0 is refused in the same words.
        const char* message;
    } cases[] = {
        {{{0, 0, 0}, {10, 0, 0}},
         {{0, 1}, {1, 2}},
         kLane,
         kRoad,
         "road edge 1 (node 1 to node 2) names a node that does not exist; there are 2 nodes"},
        {{{0, 0, 0}, {10, 0, 0}},
         {{-1, 1}},
         kLane,
         kRoad,
         "road edge 0 (node -1 to node 1) names a node that does not exist; there are 2 nodes"},
        {{{0, 0, 0}, {10, 0, 0}}, {{1, 1}}, kLane, kRoad, "road edge 0 (node 1 to node 1) leads back to its own node"},
        {{{0, 0, 0}, {0, 5, 0}}, {{0, 1}}, kLane, kRoad, "road edge 0 (node 0 to node 1) joins two nodes at the same place"},
        {{}, {}, 4.5f, 8, "two lanes of 4.500000 m do not fit a road 8.000000 m wide"},
        {{}, {}, 0, 8, "two lanes of 0.000000 m do not fit a road 8.000000 m wide"},
    };
    for (const Case& c : cases) {
        try {
            RoadNetwork(c.nodes, c.edges, c.lane, c.road);
            // Reached only when the constructor accepts the input. An exception of another type is
            // not caught here and fails the test too.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(RoadNetwork, NearestNodeAndNearestPointOnTheCentreLines) {
    const RoadNetwork n = Ell();
    // Node 2 is about 22 m away, node 1 about 92 m.
    EXPECT_EQ(n.NearestNode({90, 0, 80}), 2);
    EXPECT_EQ(RoadNetwork().NearestNode({0, 0, 0}), -1);

    // Edge 1 runs along z = 100, so the query is 3 m beside it and 2 m above. The distance counts
    // both, giving the root of 13, while edge 0 is 30 m off.
    const RoadLocation l = n.NearestPoint({30, 2, 97});
    EXPECT_EQ(l.edge, 1);
    EXPECT_NEAR(l.along, 30, 1e-4f);
    EXPECT_NEAR(l.point.z, 100, 1e-4f);
    EXPECT_NEAR(l.distance, std::sqrt(9.0f + 4.0f), 1e-4f);
    EXPECT_EQ(RoadNetwork().NearestPoint({0, 0, 0}).edge, -1);
}

TEST(RoadNetwork, EachDirectionDrivesOnItsRight) {
    const RoadNetwork n = Ell();
    // Up +z the right is +x; back down it is -x. Along +x the right is -z.
    EXPECT_NEAR(n.LanePoint(0, 40, true).x, kLane / 2, 1e-5f);
    // The last argument reverses the direction of travel, which moves the lane across the centre
    // line.
    EXPECT_NEAR(n.LanePoint(0, 40, false).x, -kLane / 2, 1e-5f);
    EXPECT_NEAR(n.LanePoint(1, 40, true).z, 100 - kLane / 2, 1e-5f);
    EXPECT_NEAR(n.LanePoint(1, 40, true).x, 40, 1e-5f);
}

TEST(RoadNetwork, RoutesTakeTheLaneRoundTheCornerInsideTheKerbs) {
    const RoadNetwork n = Ell();
    struct Case {
        // The second case drives the same corner backwards. Heading along -x the right is +z, so
        // its lane is at z = 101.75, and heading down -z the right is -x, so it ends at x = -1.75.
        Vec3 from, to;
        float firstLeg;   // lane's x while on the +z road
        float secondLeg;  // lane's z while on the +x road
        Vec3 innerKerb;   // the kerb corner the turn goes round
    } cases[] = {
        {{0, 0, 5}, {95, 0, 100}, kLane / 2, 100 - kLane / 2, {kRoad / 2, 0, 100 - kRoad / 2}},    // right turn
        {{95, 0, 100}, {0, 0, 5}, -kLane / 2, 100 + kLane / 2, {-kRoad / 2, 0, 100 + kRoad / 2}},  // left turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.z);
        const RoadRoute r = n.FindRoute(c.from, c.to);
        ASSERT_TRUE(r.found);
        // Lists the graph nodes passed on the way; the start and end points lie within edges and
        // are not in it.
        EXPECT_EQ(r.nodes, std::vector<int>{1});
        ExpectSmoothAndDense(r.points);
        for (const Vec3& p : r.points) {
            // The corner is at (0, 0, 100). Below z = 80, or beyond x = 20, the route must be back
            // on its exact lane; in between it may curve.
            if (p.z < 80) {
                EXPECT_NEAR(p.x, c.firstLeg, 1e-3f);
            }
            if (p.x > 20) {
                EXPECT_NEAR(p.z, c.secondLeg, 1e-3f);
            }
            EXPECT_GE(glm::distance(p, c.innerKerb), RoadNetwork::kKerbClearance - 1e-3f);
            // With the check above this bounds the curve from both sides: clear of the kerb
            // corner, and no further from a centre line than the road allows.
            EXPECT_LE(ToCentre(n, p), kRoad / 2 - RoadNetwork::kKerbClearance + 1e-3f);
        }
        float sum = 0;
        for (size_t i = 1; i < r.points.size(); ++i) sum += glm::distance(r.points[i - 1], r.points[i]);
        EXPECT_NEAR(r.length, sum, 1e-3f);
        EXPECT_NEAR(r.length, 190, 8);  // 95 + 95 along the centre, less the corner it cuts
    }
}

TEST(RoadNetwork, SharpTurnsKeepClearOfBothKerbs) {
    // Up +z, then sharply back down to the south-east: a turn of 135 degrees.
    const RoadNetwork n = Network({{0, 0, 0}, {0, 0, 100}, {100, 0, 0}}, {{0, 1}, {1, 2}});
    // Driven both ways, since the sharp corner is a right turn one way and a left turn the other,
    // and the lane meets a different kerb in each.
    for (auto [from, to] : {std::pair{Vec3(0, 0, 5), Vec3(95, 0, 5)}, std::pair{Vec3(95, 0, 5), Vec3(0, 0, 5)}}) {
        const RoadRoute r = n.FindRoute(from, to);
        ASSERT_TRUE(r.found);
        for (const Vec3& p : r.points) EXPECT_LE(ToCentre(n, p), kRoad / 2 - RoadNetwork::kKerbClearance + 1e-3f);
    }
}

TEST(RoadNetwork, AStarPrefersTheShortcutAndStaysOnOneEdgeWhenItCan) {
    // A square with one diagonal.
    const RoadNetwork n =
        Network({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}});
    // Both points lie just outside opposite corners. The diagonal is about 141 m against 200 m
    // along two sides, so the route must name just its two ends, nodes 0 and 2.
    const RoadRoute across = n.FindRoute({-1, 0, -1}, {101, 0, 101});
    ASSERT_TRUE(across.found);
    EXPECT_EQ(across.nodes, (std::vector<int>{0, 2}));
    EXPECT_NEAR(across.length, 100 * std::sqrt(2.0f), 1.0f);

    // Start and end lie on edge 0, on either side of its centre line. The route passes no node,
    // and its points keep to the lane of the travel direction, whichever side the query was on.
    const RoadRoute along = n.FindRoute({30, 0, 1}, {80, 0, -1});
    EXPECT_TRUE(along.nodes.empty());
    EXPECT_NEAR(along.length, 50, 1e-3f);
    for (const Vec3& p : along.points) EXPECT_NEAR(p.z, -kLane / 2, 1e-4f);
    const RoadRoute back = n.FindRoute({80, 0, 0}, {30, 0, 0});
    for (const Vec3& p : back.points) EXPECT_NEAR(p.z, kLane / 2, 1e-4f);
}

TEST(RoadNetwork, NoRouteBetweenPartsThatDoNotMeet) {
    const RoadNetwork n = Network({{0, 0, 0}, {0, 0, 50}, {200, 0, 0}, {200, 0, 50}}, {{0, 1}, {2, 3}});
    // Each query point below lies on a road, so the failed search comes from the gap between the
    // two parts and not from a point that is off the network.
    EXPECT_FALSE(n.Connected());
    const RoadRoute r = n.FindRoute({0, 0, 10}, {200, 0, 10});
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.points.empty());
    EXPECT_FALSE(RoadNetwork().FindRoute({0, 0, 0}, {1, 0, 1}).found);
    EXPECT_TRUE(Ell().Connected());
}

TEST(RoadNetwork, LanesFollowTheSlopeOfARamp) {
    const RoadNetwork n = Network({{0, 0, 0}, {0, 0, 40}, {0, 10, 140}, {0, 10, 200}}, {{0, 1}, {1, 2}, {2, 3}});
    const RoadRoute r = n.FindRoute({0, 0, 0}, {0, 10, 200});
    ASSERT_TRUE(r.found);
    for (const Vec3& p : r.points) {
        // The ramp climbs 10 m over 100 m, so at z = 90 the lane must be 5 m up.
        const float expected = p.z <= 40 ? 0 : p.z >= 140 ? 10 : (p.z - 40) / 10;
        EXPECT_NEAR(p.y, expected, 1e-3f) << "at z " << p.z;
    }
}

TEST(RoadNetwork, AClosedLaneGoesRoundTheLoopOnTheInsideWhenTurningRight) {
    const RoadNetwork n = Network({}, {});
    const std::vector<Vec3> square{{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};
    const std::vector<Vec3> lane = n.LanePath(square, true);
    // The lane is a loop, so its first two points are added again: the first closes the gap from
    // the last point, and the second gives the heading out of the seam to compare with.
    std::vector<Vec3> wrapped = lane;
    wrapped.push_back(lane.front());
    wrapped.push_back(lane[1]);
    ExpectSmoothAndDense(wrapped);
    for (const Vec3& p : lane) {
        // Distance to the nearest side of the square, positive on the inside. The sides are the
        // centre lines, so a lane on the inside keeps 1.75 m.
        const float inset = std::min({p.x, p.z, 100 - p.x, 100 - p.z});
        // The kerb corner of the nearest turn: its inside, as every turn is to the right.
        const Vec3 kerb{p.x < 50 ? kRoad / 2 : 100 - kRoad / 2, 0, p.z < 50 ? kRoad / 2 : 100 - kRoad / 2};
        // Further than 15 m from the corner's kerb the lane must be straight. Closer in it may
        // curve, and only the clearance from the kerb is checked.
        if (glm::distance(p, kerb) > 15)
            EXPECT_NEAR(inset, kLane / 2, 1e-3f);
        else
            EXPECT_GE(glm::distance(p, kerb), RoadNetwork::kKerbClearance - 1e-3f);
    }
}

TEST(RoadNetwork, TurningBackGoesRoundTheEndToTheOtherLane) {
    const RoadNetwork n = Network({}, {});
    // The path returns over its own line, a turn of 180 degrees. It sets out on the right at x =
    // 1.75 and comes back at x = -1.75, as the right of -z is -x.
    const std::vector<Vec3> lane = n.LanePath({{0, 0, 0}, {0, 0, 50}, {0, 0, 0}}, false);
    ASSERT_GE(lane.size(), 3u);
    EXPECT_NEAR(lane.front().x, kLane / 2, 1e-4f);
    EXPECT_NEAR(lane.back().x, -kLane / 2, 1e-4f);
    float furthest = 0;
    for (const Vec3& p : lane) furthest = std::max(furthest, p.z);
    // The way across to the other lane swings past the end node at z = 50 instead of cutting over
    // before it.
    EXPECT_GT(furthest, 50);
}

}  // namespace
