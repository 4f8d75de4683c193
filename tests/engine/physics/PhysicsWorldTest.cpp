#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace eng::test {
namespace {

TEST_F(PhysicsTest, CrawlingTimeScaleAlmostStopsMotion) {
    Object* box = Box("Box", {0, 10, 0});
    box->GetComponent<RigidBody>()->SetVelocity({3, 0, 0});
    world.SetTimeScale(0.0001f);
    for (int i = 0; i < 600; ++i) world.Step(1.0f / 60.0f);  // ten real seconds, a millisecond of game time
    EXPECT_LT(glm::length(box->transform().position() - Vec3(0, 10, 0)), 1e-3f);
}

struct CountingAction : btActionInterface {
    std::vector<float> steps;
    void updateAction(btCollisionWorld*, btScalar dt) override { steps.push_back(dt); }
    void debugDraw(btIDebugDraw*) override {}
};

TEST_F(PhysicsTest, ActionsRunInsideEverySubstep) {
    CountingAction action;
    physics.AddAction(&action);
    physics.SetSubsteps(4);
    Steps(3);
    physics.RemoveAction(&action);
    Steps(1);
    ASSERT_EQ(action.steps.size(), 12u);
    for (float dt : action.steps) EXPECT_FLOAT_EQ(dt, 0.005f);
}

TEST(PhysicsWorldLookup, OnePerWorldFoundThroughTheWorld) {
    World a, b;
    EXPECT_EQ(PhysicsWorld::Of(a), nullptr);
    {
        PhysicsWorld pa(a);
        EXPECT_EQ(PhysicsWorld::Of(a), &pa);
        EXPECT_EQ(PhysicsWorld::Of(b), nullptr);
        EXPECT_THROW(PhysicsWorld again(a), std::logic_error);
    }
    EXPECT_EQ(PhysicsWorld::Of(a), nullptr);
}

TEST(PhysicsWorldLifetime, ComponentsOutlivingThePhysicsWorldAreLeftAlone) {
    World world;
    Object* o = nullptr;
    {
        PhysicsWorld physics(world);
        o = world.CreateObject("Box");
        o->AddComponent<RigidBody>();
        o->AddComponent<BoxCollider>();
        world.Step(0.02f);
        EXPECT_EQ(physics.dynamicsWorld()->getNumCollisionObjects(), 1);
    }
    const Vec3 before = o->transform().position();
    o->SetActive(false);
    o->SetActive(true);
    world.Step(0.02f);
    EXPECT_EQ(o->transform().position(), before) << "no physics, no motion";
}

TEST(PhysicsWorldLifetime, ComponentsEnabledBeforeThePhysicsWorldJoinIt) {
    World world;
    Object* o = world.CreateObject("Box");
    o->AddComponent<RigidBody>();
    o->AddComponent<BoxCollider>();
    Object* off = world.CreateObject("Off");
    off->AddComponent<BoxCollider>()->SetEnabled(false);
    PhysicsWorld physics(world);
    world.Step(0.02f);
    EXPECT_EQ(physics.dynamicsWorld()->getNumCollisionObjects(), 1);
    EXPECT_LT(o->transform().position().y, 0) << "falls";
}

TEST_F(PhysicsTest, RegisteredTypesCarryTheirFieldsIntoCopies) {
    RegisterPhysicsTypes();
    for (const char* name : {"RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"})
        EXPECT_NE(FindTypeInfo(name), nullptr) << name;
    const TypeInfo* body = FindTypeInfo("RigidBody");
    for (const char* f : {"mass", "isKinematic", "useGravity", "drag", "angularDrag", "centerOfMass", "freezePositionX", "freezeRotationZ"})
        EXPECT_NE(body->Field(f), nullptr) << f;

    Object* proto = world.CreatePrototype("Crate");
    auto* rb = proto->AddComponent<RigidBody>();
    ReadFields(body->fields, rb, Json::parse(R"({"mass": 5, "useGravity": false, "freezePositionX": true})"), nullptr, "RigidBody");
    auto* capsule = proto->AddComponent<CapsuleCollider>();
    const TypeInfo* capsuleType = FindTypeInfo("CapsuleCollider");
    ReadFields(capsuleType->fields, capsule, Json::parse(R"({"radius": 0.25, "height": 3, "direction": "Z", "isTrigger": true})"), nullptr,
               "CapsuleCollider");
    EXPECT_THROW(capsuleType->Field("direction")->read(capsule, "W", nullptr), FieldError);

    Object* copy = world.Instantiate(proto);
    auto* rb2 = copy->GetComponent<RigidBody>();
    EXPECT_EQ(rb2->mass(), 5);
    EXPECT_FALSE(rb2->useGravity());
    EXPECT_EQ(rb2->constraints(), RigidbodyConstraints::FreezePositionX);
    auto* c2 = copy->GetComponent<CapsuleCollider>();
    EXPECT_EQ(c2->direction(), Axis::Z);
    EXPECT_TRUE(c2->isTrigger());
    EXPECT_FLOAT_EQ(c2->height(), 3);
    Steps(10);
    EXPECT_EQ(copy->transform().position(), Vec3(0)) << "authored without gravity";
}

TEST_F(PhysicsTest, BrokenMeshIsReportedAndLeftEmpty) {
    std::vector<std::string> errors;
    LogSink old = SetLogSink([&](LogLevel l, std::string_view line) {
        if (l == LogLevel::Error) errors.emplace_back(line);
    });
    Object* o = world.CreateObject("Broken");
    o->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 7});
    Object* p = world.CreateObject("Partial");
    p->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2});
    Steps(1);
    SetLogSink(old);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"Broken\": index 7 at 2 is outside the 3 vertices"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"Partial\": 2 indices do not make whole triangles"), std::string::npos) << errors[1];
    RaycastHit hit;
    EXPECT_FALSE(physics.Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5, hit));
}

TEST_F(PhysicsTest, ScaleAndCentreShapeTheCollider) {
    Object* o = world.CreateObject("Scaled");
    o->transform().SetLocalScale({2, 3, 4});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetCenter({1, 0, 0});  // two metres once scaled
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({2, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    ASSERT_TRUE(physics.Raycast({10, 0, 0}, {-1, 0, 0}, 20, hit));
    EXPECT_NEAR(hit.point.x, 3, 1e-3f);

    box->SetSize({1, 2, 1});
    ASSERT_TRUE(physics.Raycast({2, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 3, 1e-3f) << "resized at run time";
}

}  // namespace
}  // namespace eng::test
