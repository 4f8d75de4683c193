/*
 * Checks rays, line casts and sphere casts against boxes, capsules and meshes. One fixture lines
 * up a trigger, a moving body and a static wall along +z, so that each filter taken away or added
 * changes which of them is hit first. Many casts follow a change to the scene without a step in
 * between, so colliders must be up to date when a cast is made. The later tests build their own
 * small scenes for the cast-only layer, a very large box and one-sided mesh triangles.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

#include <limits>

namespace eng::test {
namespace {

// Looking down +z from z = -5: a trigger gate at z = 0, a crate at z = 5 (face at 4.5),
// a wall at z = 10 on layer 3.
class CastTest : public PhysicsTest {
protected:
    void SetUp() override {
        Ground();
        gate = world.CreateObject("Gate");
        gate->SetTag("Gate");
        auto* g = gate->AddComponent<BoxCollider>();
        // The gate stays at the origin and reaches from y = -2 to 2, so casts at y = 0.5 pass
        // through it.
        g->SetSize({4, 4, 0.2f});
        g->SetTrigger(true);
        crate = Box("Crate", {0, 0.5f, 5});
        crate->SetTag("Crate");
        wall = world.CreateObject("Wall");
        wall->transform().SetPosition({0, 0.5f, 10});
        auto* w = wall->AddComponent<CapsuleCollider>();
        // Lying along x, the capsule shows its round side to the casts, and its surface begins one
        // radius before z = 10.
        w->SetDirection(Axis::X);
        w->SetHeight(10);
        w->SetLayer(3);
    }
    Object* gate = nullptr;
    Object* crate = nullptr;
    Object* wall = nullptr;
    const Vec3 from{0, 0.5f, -5};
};

TEST_F(CastTest, RaycastReturnsTheFirstHitWithDistanceAndTag) {
    RaycastHit hit;
    // The direction has length 2 on purpose: distances are in metres and not in multiples of the
    // direction, as the 9.5 from z = -5 to the face at 4.5 shows below.
    ASSERT_TRUE(physics.Raycast(from, {0, 0, 2}, 100, hit));
    EXPECT_EQ(hit.object(), gate) << "triggers are hit unless ignored";

    ASSERT_TRUE(physics.Raycast(from, {0, 0, 2}, 100, hit, {.ignoreTriggers = true}));
    EXPECT_EQ(hit.collider.get(), crate->GetComponent<Collider>());
    EXPECT_EQ(hit.tag(), "Crate");
    EXPECT_EQ(hit.rigidBody(), crate->GetComponent<RigidBody>());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ExpectNear(hit.point, {0, 0.5f, 4.5f}, 1e-3f);
    ExpectNear(hit.normal, {0, 0, -1}, 1e-4f);

    EXPECT_FALSE(physics.Raycast(from, {0, 0, 1}, 9.4f, hit, {.ignoreTriggers = true})) << "too short";
    EXPECT_FALSE(physics.Raycast(from, {0, 0, 0}, 100, hit)) << "no direction";
}

TEST_F(CastTest, FiltersSkipBodiesAndLayers) {
    RaycastHit hit;
    // Trigger and crate are both left out, so the wall behind them becomes the first hit.
    QueryFilter f{.ignoreTriggers = true, .ignoreBody = crate->GetComponent<RigidBody>()};
    ASSERT_TRUE(physics.Raycast(from, {0, 0, 1}, 100, hit, f));
    EXPECT_EQ(hit.object(), wall);
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f) << "capsule radius 0.5 in front of z = 10";

    // Starts at the crate's centre, with the gate behind it, so no filter is needed to reach the
    // wall.
    ASSERT_TRUE(physics.Raycast({0, 0.5f, 5}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object(), wall) << "a ray starting inside a collider does not hit it";

    // Clears the bit of layer 3, the wall's. Gate, crate and wall are now all filtered out, and
    // the ground lies below a level ray.
    f.layerMask = ~(1u << 3);
    EXPECT_FALSE(physics.Raycast(from, {0, 0, 1}, 100, hit, f));
}

TEST_F(CastTest, LinecastStopsAtItsEnd) {
    RaycastHit hit;
    // Starts at z = 1, already past the gate, and ends 0.1 m before the crate's face.
    EXPECT_FALSE(physics.Linecast(from + Vec3(0, 0, 6), {0, 0.5f, 4.4f}, hit)) << "ends short of the crate";
    ASSERT_TRUE(physics.Linecast(from, {0, 0.5f, 20}, hit, {.ignoreTriggers = true}));
    EXPECT_EQ(hit.object(), crate);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(CastTest, StaticFacadeUsesTheCurrentWorld) {
    RaycastHit hit;
    // No physics world is named here. The crate's top is at y = 1, 9 m below the start.
    ASSERT_TRUE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object(), crate);
    EXPECT_NEAR(hit.distance, 9, 1e-3f);
    ASSERT_TRUE(Physics::Linecast({0, 10, -20}, {0, -10, -20}, hit));
    EXPECT_EQ(hit.tag(), "Ground");

    crate->GetComponent<Collider>()->SetEnabled(false);
    // No step is taken between switching off and casting, so the change has to reach the query by
    // itself.
    ASSERT_TRUE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.tag(), "Ground") << "a collider switched off is gone at once";
}

TEST_F(CastTest, HitHoldsAWeakHandle) {
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 10, 5}, {0, -1, 0}, 20, hit));
    world.Destroy(crate);
    // The step lets the destruction take effect; the hit from before must then answer with null
    // and an empty tag.
    Steps(1);
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.object(), nullptr);
    EXPECT_EQ(hit.tag(), "");
}

// A sphere stops where its surface meets the first collider: a box, a mesh wall, the
// ground; bodies only when they may be hit, cast-only colliders only when asked for.
TEST_F(CastTest, SphereCastStopsAtTheSurfaceItFirstTouches) {
    Object* mesh = world.CreateObject("MeshWall");
    mesh->AddComponent<MeshCollider>()->AddBox({0, 0, 0}, {10, 4, 0.2f});
    mesh->transform().SetPosition({0, 2, 20});
    Object* ghost = world.CreateObject("Crown");
    auto* g = ghost->AddComponent<BoxCollider>();
    g->SetSize({4, 4, 0.2f});
    // The crown stands in front of the crate, yet the first case below must still hit the crate:
    // the default layer mask leaves this layer out, and only a mask with all bits set finds it.
    g->SetLayer(kCastOnlyLayer);
    ghost->transform().SetPosition({0, 0.5f, 2});
    const float r = 0.4f;
    const QueryFilter solid{.ignoreTriggers = true};
    const struct {
        const char* what;
        Vec3 from, dir;
        QueryFilter filter;
        Object* hits;
        // How far the sphere's centre travels, which is the gap to the surface less the radius:
        // 9.5 - 0.4 = 9.1 for the crate. The crown's face is at z = 1.9, so 6.9 - 0.4 = 6.5.
        float distance;
    } cases[] = {
        {"the crate's face, less the radius", from, {0, 0, 1}, solid, crate, 9.5f - r},
        {"the cast-only crown when asked for", from, {0, 0, 1}, {.layerMask = ~0u, .ignoreTriggers = true}, ghost, 6.9f - r},
        {"bodies skipped: the capsule wall", from, {0, 0, 1}, {.ignoreTriggers = true, .staticOnly = true}, wall, 14.5f - r},
        {"a mesh wall", {0, 2, 12}, {0, 0, 1}, {.ignoreTriggers = true, .staticOnly = true}, mesh, 7.9f - r},
        {"the ground, straight down", {3, 5, 0}, {0, -1, 0}, solid, nullptr, 5 - r},
        {"not what it starts in", {0, 0.5f, 5}, {0, 0, 1}, solid, wall, 4.5f - r},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_TRUE(physics.SphereCast(c.from, r, c.dir, 30, hit, c.filter));
        // The ground case gives no object, since the slab made in SetUp is not kept; its distance
        // alone is checked.
        if (c.hits) {
            EXPECT_EQ(hit.object(), c.hits);
        }
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    }
    RaycastHit hit;
    // Allows 9.0 m of travel where 9.1 are needed to touch the crate.
    EXPECT_FALSE(physics.SphereCast(from, r, {0, 0, 1}, 9.5f - r - 0.1f, hit, solid)) << "too short";
    EXPECT_FALSE(physics.SphereCast(from, 0, {0, 0, 1}, 30, hit)) << "no radius";
    ASSERT_TRUE(Physics::SphereCast(from, r, {0, 0, 1}, 30, hit, solid));
    EXPECT_EQ(hit.object(), crate);
}

// Nothing collides with a cast-only collider: a box falls through it onto the ground.
TEST_F(PhysicsTest, CastOnlyCollidersTouchNothing) {
    Ground();
    Object* net = world.CreateObject("Net");
    auto* c = net->AddComponent<BoxCollider>();
    c->SetSize({4, 0.2f, 4});
    c->SetLayer(kCastOnlyLayer);
    net->transform().SetPosition({0, 2, 0});
    Object* box = Box("Box", {0, 4, 0});
    // 2.4 seconds, enough to fall and settle. A net that held the box would stop its centre near y
    // = 2.6 instead of 0.5.
    Steps(120);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.object(), box) << "plain rays pass the cast-only collider";
}

TEST_F(PhysicsTest, RaysFindTheSurfaceOfALargeBox) {
    Object* slab = world.CreateObject("Slab");
    slab->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    slab->transform().SetPosition({0, -0.5f, 0});
    for (int i = 0; i < 40; ++i) {
        // The starts run across the slab from corner to corner, from 0.1 to 0.88 m above it.
        // Precision must hold far from the centre as well as near it.
        const Vec3 from{-180.0f + 9.1f * i, 0.1f + 0.02f * i, 170.0f - 8.7f * i};
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(from, {0, -1, 0}, 2, hit)) << "ray " << i;
        EXPECT_NEAR(hit.point.y, 0, 1e-3f) << "ray " << i;
    }
}

TEST_F(PhysicsTest, MeshTrianglesAreHitFromTheirFrontOnly) {
    Object* ramp = world.CreateObject("Ramp");
    // Seen from above, both triangles have the winding that makes their normal +y, so the ray from
    // below must pass through.
    ramp->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}}, {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0.2f, 5, 0.1f}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    ExpectNear(hit.normal, {0, 1, 0}, 1e-4f);
    EXPECT_FALSE(physics.Raycast({0.2f, -5, 0.1f}, {0, 1, 0}, 10, hit));

    Object* block = world.CreateObject("Block");
    block->transform().SetPosition({5, 0, 0});
    block->AddComponent<MeshCollider>()->AddBox({0, 0, 0}, {2, 2, 2}, math::Euler(0, 45, 0));
    for (const Vec3& dir : {Vec3(0, -1, 0), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        SCOPED_TRACE(testing::Message() << dir.x << "," << dir.y << "," << dir.z);
        // Each ray starts 5 m out and aims at the block's centre. A side wound the wrong way would
        // let its ray through.
        ASSERT_TRUE(physics.Raycast(Vec3(5, 0, 0) - dir * 5.0f, dir, 10, hit)) << "every face points out";
        EXPECT_LT(glm::dot(hit.normal, dir), 0);
    }
}

}  // namespace
}  // namespace eng::test
