/*
 * Checks the engine's maths and object hierarchy against values worked out by hand. Each pose test
 * builds a fresh World, sets poses through one space (local or world) and reads them back through
 * the other, so the conversion between the two is what gets tested. Results are compared within a
 * small tolerance because rotations go through floating point.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// The tolerance is absolute and applies to each component separately, so it suits the small
// coordinates used here.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, HeadingConvention) {
    // Heading 90 looks along +x; pitch positive is nose-down.
    ExpectNear(math::Euler(0, 90, 0) * math::kForward, {1, 0, 0});
    ExpectNear(math::Euler(30, 0, 0) * math::kForward, {0, -0.5f, 0.8660254f});
    ExpectNear(math::Euler(0, 0, 90) * math::kRight, {0, 1, 0});
}

TEST(Transform, EulerRoundTripInZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {350, 190, 5}, {0, 359.5f, 0}, {80, 45, 270}};
    for (const Vec3& e : cases) {
        const Vec3 back = math::ToEuler(math::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Different Euler triples can describe one rotation, so the directions are compared
        // instead of the angles. Forward and up together fix the whole orientation.
        ExpectNear(math::Euler(back) * math::kForward, math::Euler(e) * math::kForward);
        ExpectNear(math::Euler(back) * math::kUp, math::Euler(e) * math::kUp);
    }
    EXPECT_FLOAT_EQ(math::ToEuler(math::Euler(0, -90, 0)).y, 270.0f);
}

TEST(Transform, ParentChildWorldPose) {
    World w;
    Object* p = w.CreateObject("P");
    Object* c = w.CreateObject("C", p);
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    p->transform().SetLocalScale({2, 2, 2});
    c->transform().SetLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is scaled by 2, turned by heading 90 to (2, 0, 0), then moved by the
    // parent's (10, 0, 0), giving 12.
    ExpectNear(c->transform().position(), {12, 0, 0});
    ExpectNear(c->transform().forward(), {1, 0, 0});
    ExpectNear(p->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // Directions ignore scale: the result has length 1 although the parent is scaled by 2.
    ExpectNear(p->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    c->transform().SetPosition({10, 4, 0});
    // The world offset from the parent is (0, 4, 0); the heading leaves y alone and the scale of 2
    // halves it.
    ExpectNear(c->transform().localPosition(), {0, 2, 0});
}

TEST(Transform, ReparentKeepingOrNotKeepingWorldPose) {
    World w;
    Object* a = w.CreateObject("A");
    Object* b = w.CreateObject("B");
    a->transform().SetPosition({5, 0, 0});
    b->transform().SetPosition({1, 2, 3});
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 2, 3});
    ExpectNear(b->transform().localPosition(), {-4, 2, 3});
    EXPECT_EQ(w.roots().size(), 1u);
    // With false the local position (-4, 2, 3) is kept and, with no parent, becomes the world
    // position.
    b->transform().SetParent(nullptr, false);
    ExpectNear(b->transform().position(), {-4, 2, 3});
    EXPECT_EQ(w.roots().size(), 2u);
    a->transform().SetParent(&a->transform());  // a cycle is refused
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(Transform, LookAtWithUp) {
    World w;
    Object* o = w.CreateObject("O");
    o->transform().SetPosition({0, 0, 0});
    o->transform().LookAt({10, 0, 0});
    ExpectNear(o->transform().forward(), {1, 0, 0});
    ExpectNear(o->transform().up(), {0, 1, 0});
    // The view runs along the y axis here, so y cannot serve as the up hint and z is given
    // instead.
    o->transform().LookAt({0, -10, 0}, {0, 0, 1});
    ExpectNear(o->transform().forward(), {0, -1, 0});
    ExpectNear(o->transform().up(), {0, 0, 1});
}

TEST(MathHelpers, AnglesAndRandom) {
    EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(math::Repeat360(-30), 330);
    // Equal seeds stay in step as long as both generators get the same calls in the same order.
    // The integer range leaves out its upper bound.
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(3, 7);
        EXPECT_EQ(x, b.Range(3, 7));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        const float f = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
