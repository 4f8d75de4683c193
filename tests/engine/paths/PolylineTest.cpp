#include "engine/paths/Polyline.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A 10 x 20 rectangle, driven from the origin up +z first.
const std::vector<Vec3> kRect{{0, 0, 0}, {0, 0, 20}, {10, 0, 20}, {10, 0, 0}};

TEST(Polyline, AClosedPathWrapsDistancesBothWays) {
    const Polyline loop(kRect, true);
    EXPECT_FLOAT_EQ(loop.length(), 60);
    struct Case {
        float distance;
        Vec3 point, direction;
    } cases[] = {
        {0, {0, 0, 0}, {0, 0, 1}},  {5, {0, 0, 5}, {0, 0, 1}},  {25, {5, 0, 20}, {1, 0, 0}}, {55, {5, 0, 0}, {-1, 0, 0}},
        {60, {0, 0, 0}, {0, 0, 1}}, {65, {0, 0, 5}, {0, 0, 1}}, {-5, {5, 0, 0}, {-1, 0, 0}}, {-125, {5, 0, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ExpectNear(loop.PointAt(c.distance), c.point);
        ExpectNear(loop.DirectionAt(c.distance), c.direction);
    }
}

TEST(Polyline, AnOpenPathClampsToItsEnds) {
    const Polyline line(kRect, false);
    EXPECT_FLOAT_EQ(line.length(), 50);
    ExpectNear(line.PointAt(-3), {0, 0, 0});
    ExpectNear(line.PointAt(100), {10, 0, 0});
    ExpectNear(line.DirectionAt(100), {0, 0, -1});
}

TEST(Polyline, ClosestDistanceFindsTheNearestSegmentIncludingTheClosingOne) {
    const Polyline loop(kRect, true);
    EXPECT_NEAR(loop.ClosestDistance({-3, 0, 7}), 7, 1e-4f);
    EXPECT_NEAR(loop.ClosestDistance({12, 5, 10}), 40, 1e-4f);
    EXPECT_NEAR(loop.ClosestDistance({4, 0, -2}), 56, 1e-4f);  // on the closing side
    ExpectNear(loop.ClosestPoint({4, 0, -2}), {4, 0, 0});
    // The open path has no closing side: the bottom edge is not part of it.
    EXPECT_NEAR(Polyline(kRect, false).ClosestDistance({4, 0, -2}), 0, 1e-4f);
}

TEST(Polyline, DegeneratePathsStillAnswer) {
    EXPECT_EQ(Polyline().length(), 0);
    ExpectNear(Polyline().PointAt(3), {0, 0, 0});
    const Polyline one({{2, 3, 4}}, true);
    ExpectNear(one.PointAt(10), {2, 3, 4});
    ExpectNear(one.DirectionAt(0), {0, 0, 1});
    EXPECT_EQ(one.ClosestDistance({9, 9, 9}), 0);
    // A repeated point has no direction of its own; the next segment gives it.
    const Polyline repeated({{0, 0, 0}, {0, 0, 0}, {4, 0, 0}}, false);
    ExpectNear(repeated.DirectionAt(0), {1, 0, 0});
}

}  // namespace
