/*
 * Checks a road graph component that sits on a world object and answers queries in world
 * coordinates. Each test gets a fresh world, fills the component's fields from JSON text, then
 * asks for nodes, nearest points and routes. Filling goes through the type registry and not
 * through setters, so the component has to notice new data by itself when the next query arrives.
 */
#include "engine/paths/RoadGraph.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/paths/PathTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

class RoadGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Author looks the type up by name and dereferences the result, so registration has to
        // come before it.
        RegisterPathTypes();
        object_ = world_.CreateObject("Roads");
        graph_ = object_->AddComponent<RoadGraph>();
    }
    void Author(const char* json) {
        ReadFields(FindTypeInfo("RoadGraph")->fields, graph_, Json::parse(json), nullptr, "RoadGraph");
    }

    World world_;
    Object* object_ = nullptr;
    RoadGraph* graph_ = nullptr;
};

// An L in the graph's own coordinates: up +z 100 m, then +x 100 m.
constexpr const char* kEll = R"({ "laneWidth": 3, "roadWidth": 9,
    "nodes": [ { "position": [0, 0, 0] }, { "position": [0, 0, 100] }, { "position": [100, 0, 100] } ],
    "edges": [ { "from": 0, "to": 1 }, { "from": 1, "to": 2 } ] })";

TEST_F(RoadGraphTest, AuthoredRecordsBecomeTheNetwork) {
    Author(kEll);
    EXPECT_EQ(graph_->laneWidth(), 3);
    EXPECT_EQ(graph_->roadWidth(), 9);
    ASSERT_EQ(graph_->network().nodeCount(), 3);
    ASSERT_EQ(graph_->network().edgeCount(), 2);
    EXPECT_EQ(graph_->network().edge(1).from, 1);
    EXPECT_EQ(graph_->network().edge(1).to, 2);
    EXPECT_EQ(graph_->network().node(2), Vec3(100, 0, 100));
}

TEST_F(RoadGraphTest, QueriesWorkInWorldCoordinates) {
    Author(kEll);
    // Turned a quarter to the right: the graph's +z runs along the world's +x, its +x along -z.
    object_->transform().SetPosition({1000, 5, 0});
    object_->transform().SetEulerAngles({0, 90, 0});
    // Node 1 at local (0, 0, 100) lands at world (1100, 5, 0), less than 4 m from this query.
    EXPECT_EQ(graph_->NearestNode({1098, 5, 3}), 1);
    const Vec3 node1 = graph_->NodePosition(1);
    EXPECT_NEAR(node1.x, 1100, 1e-3f);
    EXPECT_NEAR(node1.z, 0, 1e-3f);

    // Edge 0 runs from (1000, 5, 0) to (1100, 5, 0), so the query projects onto x = 1040 and lies
    // 2 m to its side.
    const RoadLocation l = graph_->NearestPoint({1040, 5, 2});
    EXPECT_EQ(l.edge, 0);
    EXPECT_NEAR(l.point.x, 1040, 1e-3f);
    EXPECT_NEAR(l.distance, 2, 1e-3f);

    const RoadRoute r = graph_->FindRoute({1010, 5, 0}, {1100, 5, -90});
    ASSERT_TRUE(r.found);
    for (const Vec3& p : r.points) {
        EXPECT_NEAR(p.y, 5, 1e-3f);
        // Points nearer the corner at x = 1100 may already be curving, so only the straight part
        // is held to half the lane width of 3.
        if (p.x < 1080) {
            EXPECT_NEAR(p.z, -1.5f, 1e-3f);  // the right of the world's +x is -z
        }
    }
    EXPECT_NEAR(graph_->RouteLength({1010, 5, 0}, {1100, 5, -90}), r.length, 1e-3f);
}

TEST_F(RoadGraphTest, BadDataIsLoggedOnceAndFindsNothingUntilFixed) {
    Author(R"({ "nodes": [ { "position": [0, 0, 0] }, { "position": [0, 0, 50] } ], "edges": [ { "from": 0, "to": 5 } ] })");
    std::vector<std::string> lines;
    const LogSink previous = SetLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    EXPECT_EQ(graph_->NearestNode({0, 0, 0}), -1);
    EXPECT_FALSE(graph_->FindRoute({0, 0, 0}, {0, 0, 50}).found);
    EXPECT_EQ(graph_->RouteLength({0, 0, 0}, {0, 0, 50}), -1);
    // The sink holds a reference to the local list, so it is put back before an ASSERT can leave
    // the test.
    SetLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "RoadGraph on \"Roads\": road edge 0 (node 0 to node 5) names a node that does not exist; there are 2 nodes");

    graph_->SetRoads(graph_->nodes(), {{0, 1}});
    EXPECT_NEAR(graph_->RouteLength({0, 0, 0}, {0, 0, 50}), 50, 1e-3f);
}

TEST_F(RoadGraphTest, ChangedDataIsPickedUpByTheNextQuery) {
    Author(kEll);
    EXPECT_EQ(graph_->NearestNode({200, 0, 100}), 2);
    // Field writes (a scenario's set, a template copy) bypass the setters.
    Author(R"({ "nodes": [ { "position": [0, 0, 0] }, { "position": [0, 0, 100] }, { "position": [300, 0, 100] } ] })");
    // Both the old node at x = 100 and the new one at x = 300 are 100 m away, so the index alone
    // can't show that the data changed; the position below does.
    EXPECT_EQ(graph_->NearestNode({200, 0, 100}), 2);
    EXPECT_NEAR(graph_->NodePosition(2).x, 300, 1e-4f);
    graph_->SetWidths(3.5f, 7);
    EXPECT_EQ(graph_->network().roadWidth(), 7);
}

}  // namespace
