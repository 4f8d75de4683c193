#include "bench/BareBullet.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <gtest/gtest.h>

namespace {

using namespace eng;

class BareBulletTest : public ::testing::Test {
protected:
    World world;
    PhysicsWorld physics{world};

    Object* Box(const char* name, const Vec3& pos, int parts = 1) {
        Object* o = world.CreateObject(name);
        o->transform().SetPosition(pos);
        o->AddComponent<RigidBody>();
        o->AddComponent<BoxCollider>();
        for (int i = 1; i < parts; ++i) {  // more parts: a compound shape
            Object* p = world.CreateObject("Part", o);
            p->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
            p->AddComponent<BoxCollider>();
        }
        return o;
    }
    static void ExpectSameBounds(const btCollisionObject* copy, const btCollisionObject* original) {
        ASSERT_TRUE(copy);
        EXPECT_NE(copy->getCollisionShape(), original->getCollisionShape()) << "the copy owns its shape";
        btTransform identity;
        identity.setIdentity();
        btVector3 a0, a1, b0, b1;
        copy->getCollisionShape()->getAabb(identity, a0, a1);
        original->getCollisionShape()->getAabb(identity, b0, b1);
        EXPECT_EQ(a0, b0);
        EXPECT_EQ(a1, b1);
    }
    void Frame(bench::BareBullet& bare) {
        world.Step(0.02f);
        bare.Mirror();
        bare.Follow();
        bare.Step(0.02f);
    }
};

// The game frees a body's old shape when it reshapes, removes or replaces it; the mirror
// must neither step a copy on a freed shape nor keep one whose original changed.
TEST_F(BareBulletTest, CopiesOwnTheirShapesAndFollowReshapedRemovedAndNewBodies) {
    world.CreateObject("Ground")->AddComponent<MeshCollider>()->AddBox({0, -0.5f, 0}, {50, 1, 50});
    Object* single = Box("Single", {0, 1, 0});
    Object* compound = Box("Compound", {5, 1, 0}, 3);
    world.Step(0.02f);
    bench::BareBullet bare(physics);
    ASSERT_EQ(bare.bodyCount(), 3u);
    const btRigidBody* singleBody = single->GetComponent<RigidBody>()->btBody();
    const btRigidBody* compoundBody = compound->GetComponent<RigidBody>()->btBody();
    ExpectSameBounds(bare.CopyOf(singleBody), singleBody);
    ExpectSameBounds(bare.CopyOf(compoundBody), compoundBody);
    Frame(bare);

    // In one frame: both bodies reshaped (same Bullet bodies, new shapes), a third added.
    single->GetComponent<BoxCollider>()->SetSize({2, 2, 2});
    compound->children().front()->GetComponent<BoxCollider>()->SetSize({1, 3, 1});
    Object* added = Box("Added", {-5, 1, 0}, 2);
    Frame(bare);
    EXPECT_EQ(bare.bodyCount(), 4u);
    ExpectSameBounds(bare.CopyOf(singleBody), singleBody);
    ExpectSameBounds(bare.CopyOf(compoundBody), compoundBody);

    // Switched off and on again between two mirrors: back in the game world on a new shape.
    compound->SetActive(false);
    world.Step(0.02f);
    compound->SetActive(true);
    Frame(bare);
    ExpectSameBounds(bare.CopyOf(compoundBody), compoundBody);

    // Gone from the game: its copy goes, and stepping on does not touch what it shared.
    const btRigidBody* addedBody = added->GetComponent<RigidBody>()->btBody();
    world.Destroy(added);
    Frame(bare);
    EXPECT_EQ(bare.bodyCount(), 3u);
    EXPECT_EQ(bare.CopyOf(addedBody), nullptr);
    for (int i = 0; i < 10; ++i) Frame(bare);
}

}  // namespace
