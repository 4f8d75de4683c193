/*
 * Checks a closed loop of waypoints that belongs to a world object. The waypoints are the object's
 * children or, when given, a list of points in the object's own coordinates; answers come back in
 * world coordinates. The tests ask for indices and distances beyond the loop's ends, and change
 * the waypoints between queries to see that the next answer follows.
 */
#include "engine/paths/WaypointCircuit.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A 10 x 20 loop of four waypoints, its object 100 m along +x.
class WaypointCircuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop_ = world_.CreateObject("Loop");
        loop_->transform().SetPosition({100, 0, 0});
        const Vec3 local[] = {{0, 0, 0}, {0, 0, 20}, {10, 0, 20}, {10, 0, 0}};
        // The children's order gives the waypoints their indices, so they are created in driving
        // order. Positions are local, which puts waypoint 0 at world x = 100.
        for (int i = 0; i < 4; ++i)
            world_.CreateObject("WP" + std::to_string(i), loop_)->transform().SetLocalPosition(local[i]);
        circuit_ = loop_->AddComponent<WaypointCircuit>();
    }
    World world_;
    Object* loop_ = nullptr;
    WaypointCircuit* circuit_ = nullptr;
};

TEST_F(WaypointCircuitTest, ChildrenAreTheWaypointsInOrderAndTheLoopWraps) {
    EXPECT_EQ(circuit_->count(), 4);
    ExpectNear(circuit_->Waypoint(1), {100, 0, 20});
    ExpectNear(circuit_->Waypoint(4), {100, 0, 0});
    // Negative indices count back from the end, so -1 is waypoint 3; a plain remainder would stay
    // at -1.
    ExpectNear(circuit_->Waypoint(-1), {110, 0, 0});
    EXPECT_EQ(circuit_->WaypointTransform(2), &loop_->children()[2]->transform());
    EXPECT_EQ(circuit_->WaypointTransform(6), &loop_->children()[2]->transform());
    EXPECT_EQ(circuit_->ClosestWaypoint({111, 3, 23}), 2);
}

TEST_F(WaypointCircuitTest, DistanceAlongTheLoopWrapsRoundToWaypointZero) {
    EXPECT_FLOAT_EQ(circuit_->length(), 60);
    // The first side takes 20 of the 25 m, leaving 5 m along the second.
    ExpectNear(circuit_->PositionAt(25), {105, 0, 20});
    ExpectNear(circuit_->DirectionAt(25), {1, 0, 0});
    ExpectNear(circuit_->PositionAt(58), {102, 0, 0});  // on the way back to waypoint 0
    ExpectNear(circuit_->DirectionAt(58), {-1, 0, 0});
    ExpectNear(circuit_->PositionAt(65), {100, 0, 5});
    EXPECT_NEAR(circuit_->ClosestDistance({104, 0, -1}), 56, 1e-4f);
}

TEST_F(WaypointCircuitTest, MovedWaypointsAreMeasuredWhereTheyStandNow) {
    // Asked once before the move, so that a length remembered from here would show up as wrong
    // below.
    EXPECT_FLOAT_EQ(circuit_->length(), 60);
    loop_->children()[1]->transform().SetLocalPosition({0, 0, 30});
    loop_->children()[2]->transform().SetLocalPosition({10, 0, 30});
    // The sides are now 30, 10, 30 and 10 m.
    EXPECT_FLOAT_EQ(circuit_->length(), 80);
    loop_->transform().SetPosition({0, 0, 0});
    ExpectNear(circuit_->PositionAt(35), {5, 0, 30});
}

TEST_F(WaypointCircuitTest, APointListIsUsedInsteadOfTheChildren) {
    circuit_->points = {{0, 0, 0}, {0, 0, 40}, {30, 0, 40}};
    EXPECT_EQ(circuit_->count(), 3);
    EXPECT_EQ(circuit_->WaypointTransform(0), nullptr);
    ExpectNear(circuit_->Waypoint(2), {130, 0, 40});
    // Sides of 40 and 30 m, and 50 m back to the start.
    EXPECT_FLOAT_EQ(circuit_->length(), 120);
    circuit_->points[2] = {0, 0, 80};  // edits of the list count too
    // The three points now lie on one line: 40 m, 40 m, and 80 m back.
    EXPECT_FLOAT_EQ(circuit_->length(), 160);
}

TEST(WaypointCircuit, AnEmptyLoopAnswersWithItsOwnPlace) {
    World world;
    Object* o = world.CreateObject("Empty");
    o->transform().SetPosition({1, 2, 3});
    auto* c = o->AddComponent<WaypointCircuit>();
    EXPECT_EQ(c->count(), 0);
    EXPECT_EQ(c->ClosestWaypoint({0, 0, 0}), -1);
    EXPECT_EQ(c->WaypointTransform(0), nullptr);
    // With no waypoints there is nothing to wrap the index by, so the object's own position is the
    // answer.
    ExpectNear(c->Waypoint(3), {1, 2, 3});
    EXPECT_EQ(c->length(), 0);
}

}  // namespace
