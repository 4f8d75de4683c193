/*
 * Checks the physics world as a whole: its time steps, its lifetime beside the game world, and how
 * components join and leave it. Many tests look through to Bullet's own objects to count them,
 * compare shapes or read the capacity of its lists. Others create colliders, step the world so
 * that pending work is done, and use rays to find out where the surfaces really are. Log output is
 * caught by a temporary sink that must be put back before the test ends.
 */
#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <functional>
#include <memory>

namespace eng::test {
namespace {

TEST_F(PhysicsTest, CrawlingTimeScaleAlmostStopsMotion) {
    Object* box = Box("Box", {0, 10, 0});
    box->GetComponent<RigidBody>()->SetVelocity({3, 0, 0});
    world.SetTimeScale(0.0001f);
    for (int i = 0; i < 600; ++i) world.Step(1.0f / 60.0f);  // ten real seconds, a millisecond of game time
    // A millisecond at 3 m/s would be 3 mm, yet less than 1 mm is allowed: so little game time
    // does not fill a single 0.02 s step.
    EXPECT_LT(glm::length(box->transform().position() - Vec3(0, 10, 0)), 1e-3f);
}

// Bullet calls updateAction for its registered actions during each internal step, so the list
// shows how many steps there were and how long each was.
struct CountingAction : btActionInterface {
    std::vector<float> steps;
    void updateAction(btCollisionWorld*, btScalar dt) override { steps.push_back(dt); }
    // Pure virtual in Bullet's interface, so it must be defined although nothing is drawn.
    void debugDraw(btIDebugDraw*) override {}
};

TEST_F(PhysicsTest, ActionsRunInsideEverySubstep) {
    CountingAction action;
    physics.AddAction(&action);
    physics.SetSubsteps(4);
    Steps(3);
    // The action lives on this test's stack while the physics world belongs to the fixture, so it
    // must be taken out before the test returns. The step after it shows that a removed action is
    // no longer called.
    physics.RemoveAction(&action);
    Steps(1);
    // Three steps of four substeps each, every one 0.02 / 4 = 0.005 s long.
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
        // A second physics world for the same world is refused, while world b, which has none, is
        // not affected by a's.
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
        // The body and its collider share one Bullet object.
        EXPECT_EQ(physics.dynamicsWorld()->getNumCollisionObjects(), 1);
    }
    const Vec3 before = o->transform().position();
    // Switching off and on would normally take the components out of physics and back in. With the
    // physics world gone, both must do nothing.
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
    // Only the box counts: the collider that was switched off before physics existed must not be
    // picked up.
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
    // Written into the prototype, so the checks on the copy below show that instantiating carries
    // these fields over.
    ReadFields(body->fields, rb, Json::parse(R"({"mass": 5, "useGravity": false, "freezePositionX": true})"), nullptr, "RigidBody");
    auto* capsule = proto->AddComponent<CapsuleCollider>();
    const TypeInfo* capsuleType = FindTypeInfo("CapsuleCollider");
    ReadFields(capsuleType->fields, capsule, Json::parse(R"({"radius": 0.25, "height": 3, "direction": "Z", "isTrigger": true})"), nullptr,
               "CapsuleCollider");
    // Not one of the axes. The failed read must leave the direction as it was, which the copy
    // confirms by still having Z.
    EXPECT_THROW(capsuleType->Field("direction")->read(capsule, "W", nullptr), FieldError);

    Object* copy = world.Instantiate(proto);
    auto* rb2 = copy->GetComponent<RigidBody>();
    EXPECT_EQ(rb2->mass(), 5);
    EXPECT_FALSE(rb2->useGravity());
    // The whole set of constraints is compared, so one freeze field must not set another.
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
        // Only errors are kept, so messages of lower levels do not upset the count below.
        if (l == LogLevel::Error) errors.emplace_back(line);
    });
    Object* o = world.CreateObject("Broken");
    o->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 7});
    Object* p = world.CreateObject("Partial");
    p->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2});
    // The meshes are built by this step at the latest, so the sink stays in place until after it.
    Steps(1);
    SetLogSink(old);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"Broken\": index 7 at 2 is outside the 3 vertices"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"Partial\": 2 indices do not make whole triangles"), std::string::npos) << errors[1];
    RaycastHit hit;
    // Passes through the spot that the first triangle would have covered had it been accepted.
    EXPECT_FALSE(physics.Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5, hit));
}

// A reloaded scene finds its meshes built; what no scene uses any more is let go.
TEST_F(PhysicsTest, MeshesAreSharedKeptAcrossScenesAndReleasedWhenUnused) {
    // Shared shapes are counted for the whole process and may be left from earlier tests, so the
    // checks use the difference.
    const size_t before = MeshCollider::sharedShapeCount();
    auto block = [this](const char* name, const Vec3& at, const Vec3& size) {
        Object* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<MeshCollider>()->AddBox({0, 0, 0}, size);
        return o;
    };
    Object* a = block("A", {0, 0, 0}, {2, 2, 2});
    Object* b = block("B", {10, 0, 0}, {2, 2, 2});
    Object* c = block("C", {20, 0, 0}, {3, 3, 3});
    Steps(1);
    // Three colliders but two different sizes, so two shapes.
    EXPECT_EQ(MeshCollider::sharedShapeCount(), before + 2) << "A and B share one mesh";
    RaycastHit hit;
    for (const Object* o : {a, b, c}) {
        const Vec3 top = o->transform().position() + Vec3(0, 5, 0);
        ASSERT_TRUE(physics.Raycast(top, {0, -1, 0}, 10, hit)) << o->name();
        EXPECT_EQ(hit.object(), o);
    }

    for (Object* o : {a, b, c}) world.Destroy(o);
    Steps(1);
    EXPECT_EQ(MeshCollider::sharedShapeCount(), before + 2) << "kept while no collider holds them";

    // The next scene, set up as a scene load does: A's mesh comes back, C's does not.
    physics.SceneUnloading();
    block("A again", {0, 0, 0}, {2, 2, 2});
    Object* scaled = block("Scaled", {10, 0, 0}, {2, 2, 2});
    // The scale is part of what makes a mesh the same: equal vertices at twice the size need a
    // shape of their own. So the count stays at two, with this one taking the place of C's.
    scaled->transform().SetLocalScale(Vec3(2));
    Steps(1);
    EXPECT_EQ(MeshCollider::sharedShapeCount(), before + 2) << "A's mesh reused, the scaled one new, C's let go";
    ASSERT_TRUE(physics.Raycast({10, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-3f) << "the scaled copy is its own mesh, twice the size";
}

// A scene's many new meshes are built together on worker threads; each must come out as
// if built alone, and a faulty one still be told by its own collider.
TEST_F(PhysicsTest, ManyNewMeshesAtOnceAreEachBuiltAsTheirOwn) {
    std::vector<Object*> blocks;
    for (int i = 0; i < 40; ++i) {
        Object* o = world.CreateObject("Block" + std::to_string(i));
        o->transform().SetPosition({static_cast<float>(i) * 10, 0, 0});
        // Each block is 0.1 m taller than the one before, so a shape handed to the wrong collider
        // shows in the height where the ray hits. Block 10 is 2 m tall with its top at y = 1.
        o->AddComponent<MeshCollider>()->AddBox({0, 0, 0}, {2, 1 + 0.1f * static_cast<float>(i), 2});
        blocks.push_back(o);
    }
    std::vector<std::string> errors;
    const LogSink previous = SetLogSink([&](LogLevel, std::string_view l) { errors.emplace_back(l); });
    // Index 1 is out of range for a single vertex. The fault joins the same batch as the good
    // blocks and must not spoil them.
    world.CreateObject("Faulty")->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}}, {0, 0, 1});
    Steps(1);
    SetLogSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("MeshCollider on \"Faulty\""), std::string::npos) << errors[0];
    for (int i = 0; i < 40; ++i) {
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast({static_cast<float>(i) * 10, 10, 0}, {0, -1, 0}, 20, hit)) << i;
        EXPECT_EQ(hit.object(), blocks[static_cast<size_t>(i)]);
        EXPECT_NEAR(hit.point.y, 0.5f + 0.05f * static_cast<float>(i), 1e-4f) << i;
    }
}

TEST_F(PhysicsTest, ScaleAndCentreShapeTheCollider) {
    Object* o = world.CreateObject("Scaled");
    o->transform().SetLocalScale({2, 3, 4});
    auto* box = o->AddComponent<BoxCollider>();
    // The scale applies to the centre as well as the size, so the box is centred on x = 2 and
    // reaches from 1 to 3. Its height of 1 becomes 3, with the top at 1.5.
    box->SetCenter({1, 0, 0});  // two metres once scaled
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({2, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    ASSERT_TRUE(physics.Raycast({10, 0, 0}, {-1, 0, 0}, 20, hit));
    EXPECT_NEAR(hit.point.x, 3, 1e-3f);

    box->SetSize({1, 2, 1});
    ASSERT_TRUE(physics.Raycast({2, 10, 0}, {0, -1, 0}, 20, hit));
    // Half of the new height 2, times the scale of 3. The ray is cast without a step in between.
    EXPECT_NEAR(hit.point.y, 3, 1e-3f) << "resized at run time";
}

// The Bullet shape a static collider stands in the world with, null while it is out.
btCollisionShape* ShapeOf(const PhysicsWorld& p, const Collider* c) {
    // Searches by the user pointer, which for a static collider's Bullet object is the collider
    // itself.
    const btCollisionObjectArray& all = p.dynamicsWorld()->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i)
        if (all[i]->getUserPointer() == c) return all[i]->getCollisionShape();
    return nullptr;
}

TEST_F(PhysicsTest, ColliderComingBackKeepsItsShapeUnlessReshapedWhileAway) {
    struct Case {
        const char* what;
        std::function<void(Object&, BoxCollider&)> whileAway;
        // Position and centre place a shape without altering it, so only a new size or scale calls
        // for another one.
        bool rebuilt;
        // Moved by 1 and re-centred by 1 gives 1 + 1 + 0.5 = 2.5; a size of 3 gives 1.5, and a
        // unit box scaled by 2 gives 1.
        float top;  // where a ray from above meets it on its return
    };
    const Case cases[] = {
        {"nothing changed", [](Object&, BoxCollider&) {}, false, 0.5f},
        {"moved and re-centred", [](Object& o, BoxCollider& b) { o.transform().SetPosition({0, 1, 0}); b.SetCenter({0, 1, 0}); }, false, 2.5f},
        {"resized", [](Object&, BoxCollider& b) { b.SetSize({1, 3, 1}); }, true, 1.5f},
        {"rescaled", [](Object& o, BoxCollider&) { o.transform().SetLocalScale({1, 2, 1}); }, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* o = world.CreateObject(c.what);
        auto* box = o->AddComponent<BoxCollider>();
        RaycastHit hit;
        // Besides checking the start, this cast brings the new collider into the Bullet world, so
        // that its shape can be looked up without a step.
        ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
        btCollisionShape* shape = ShapeOf(physics, box);
        ASSERT_NE(shape, nullptr);
        shape->setUserIndex(7);  // marks this very shape, whatever address a new one gets
        o->SetActive(false);
        EXPECT_EQ(ShapeOf(physics, box), nullptr);
        c.whileAway(*o, *box);
        o->SetActive(true);
        ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
        EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
        ASSERT_NE(ShapeOf(physics, box), nullptr);
        // A new shape does not carry the mark 7, so losing the mark means that the shape was
        // rebuilt.
        EXPECT_EQ(ShapeOf(physics, box)->getUserIndex() != 7, c.rebuilt);
        // Cleared away with a step, or the next case's ray would meet this box as well.
        world.Destroy(o);
        Steps(1);
    }
}

// A street of cars made ahead (pooled copies): room is made for them at the next step, so
// that their joining later grows none of Bullet's lists, and the room made changes nothing
// in how the rest moves.
TEST(PhysicsReserve, BodiesMadeAheadJoinIntoRoomMadeForThemAndChangeNoMotion) {
    // Two copies of the same scene run side by side, one with cars waiting and one without, so a
    // difference in motion can only come from the cars.
    struct Scene {
        World world;
        PhysicsWorld physics{world};
        std::vector<Object*> boxes;
        Scene() {
            Object* ground = world.CreateObject("Ground");
            ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
            ground->transform().SetPosition({0, -0.5f, 0});
            for (int i = 0; i < 4; ++i) {  // a falling stack that topples
                Object* o = world.CreateObject("Box");
                o->transform().SetPosition({0.3f * i, 0.6f + 1.1f * i, 0.2f * i});
                o->AddComponent<RigidBody>();
                o->AddComponent<BoxCollider>();
                boxes.push_back(o);
            }
        }
        void Steps(int n) {
            for (int i = 0; i < n; ++i) world.Step(0.02f);
        }
    };
    RegisterPhysicsTypes();
    Scene plain, street;
    Object* car = street.world.CreatePrototype("Car");
    car->AddComponent<RigidBody>()->SetMass(100);
    car->AddComponent<BoxCollider>()->SetCenter({0, 0.5f, 0.3f});  // off its centre of mass: a compound
    Object* sensor = street.world.CreatePrototype("Sensor", car);
    // A trigger below the car gets a Bullet object of its own, which is why each car counts twice
    // further down.
    sensor->AddComponent<BoxCollider>()->SetTrigger(true);
    std::vector<Object*> cars;
    // Detached copies exist but have not joined the simulation yet; room for them is made during
    // the steps that follow.
    for (int i = 0; i < 6; ++i) cars.push_back(street.world.InstantiateDetached(car));

    plain.Steps(60);
    street.Steps(60);
    for (size_t i = 0; i < plain.boxes.size(); ++i) {
        // Compared exactly and without tolerance, since the two runs should do the same arithmetic
        // in the same order.
        EXPECT_EQ(plain.boxes[i]->transform().position(), street.boxes[i]->transform().position()) << "box " << i;
        EXPECT_EQ(plain.boxes[i]->transform().rotation(), street.boxes[i]->transform().rotation()) << "box " << i;
    }

    btDiscreteDynamicsWorld* bt = street.physics.dynamicsWorld();
    // Read after the room was made and before the cars join. If the capacities are the same
    // afterwards, the lists never had to grow.
    const int objectRoom = bt->getCollisionObjectArray().capacity();
    const int pairRoom = bt->getPairCache()->getOverlappingPairArray().capacity();
    // Bullet gives no capacity for this list, so its address is kept: growing would move the
    // array.
    btPersistentManifold* const* manifolds = bt->getDispatcher()->getInternalManifoldPointer();
    // The cars are set 4 m apart from x = -10 to 10, and at z = 5 to keep them beside the fallen
    // boxes.
    for (size_t i = 0; i < cars.size(); ++i) street.world.AdoptCopy(cars[i], {4.0f * static_cast<float>(i) - 10, 1, 5}, math::Identity());
    street.Steps(60);
    EXPECT_EQ(bt->getNumCollisionObjects(), 1 + 4 + 2 * 6) << "ground, boxes, each car and its sensor";
    EXPECT_EQ(bt->getCollisionObjectArray().capacity(), objectRoom);
    EXPECT_EQ(bt->getPairCache()->getOverlappingPairArray().capacity(), pairRoom);
    EXPECT_EQ(bt->getDispatcher()->getInternalManifoldPointer(), manifolds) << "its list of contact manifolds kept its place";
    EXPECT_GE(bt->getPairCache()->getNumOverlappingPairs(), 12) << "each car on the ground, its sensor on the car and the ground";
    // The collider is centred 0.5 m above the object and is 1 m high, so the object itself comes
    // to rest at y = 0.
    for (Object* c : cars) EXPECT_NEAR(c->transform().position().y, 0, 0.05f) << "resting on the ground";
}

TEST(BulletHeapTest, SmallBlocksAreReusedLargeOnesGoUpstreamAllStayAligned) {
    if (!bullet_heap::Installed()) GTEST_SKIP() << "the sanitizer builds leave Bullet on its own allocator";
    void* small = btAlignedAlloc(100, 16);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % 16, 0u);
    // Fills the whole block, to show that all of the requested bytes can be used.
    std::memset(small, 0xab, 100);
    btAlignedFree(small);
    // Taken after the block was freed, so the next request is the only thing that can change these
    // figures.
    const bullet_heap::Figures before = bullet_heap::Stats();
    void* again = btAlignedAlloc(90, 16);  // the same size class
    // The block freed last is handed out first, hence the very same address.
    EXPECT_EQ(again, small);
    EXPECT_EQ(bullet_heap::Stats().reused, before.reused + 1);
    EXPECT_EQ(bullet_heap::Stats().upstreamBlocks, before.upstreamBlocks);

    // Four times the largest pooled size, so it has to come from the upstream allocator, and with
    // a stricter alignment than the small block's.
    void* large = btAlignedAlloc(bullet_heap::kLargestPooled * 4, 64);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % 64, 0u);
    std::memset(large, 0xcd, bullet_heap::kLargestPooled * 4);
    EXPECT_EQ(bullet_heap::Stats().upstreamBlocks, before.upstreamBlocks + 1);
    const size_t waiting = bullet_heap::Stats().waitingBytes;
    btAlignedFree(large);
    // If the freed block had been kept for reuse, the waiting bytes would have risen by its size.
    EXPECT_EQ(bullet_heap::Stats().waitingBytes, waiting) << "large blocks are not kept";
    btAlignedFree(again);
}

}  // namespace
}  // namespace eng::test
