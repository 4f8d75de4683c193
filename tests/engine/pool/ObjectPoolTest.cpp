/*
 * Checks how an object pool makes, hands out, takes back and frees copies of a template. A probe
 * component on the template counts its lifecycle calls, which lets the tests tell a reused copy
 * from a new one and one made ahead from one made on demand. A copy goes from Spawn to Despawn,
 * waits inactive, and comes out again at the next Spawn of the same template. Other tests take
 * copies away behind the pool's back, by a scene load or by destroying them, and check that its
 * records still hold.
 */
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Counts its lifecycle calls; `value` is a field, so copies start with the template's.
class PoolProbe : public Component {
public:
    int32_t value = 0;
    // These counters are not registered as fields, so they belong to the one instance they count
    // for.
    int created = 0, enabled = 0, prepared = 0;
    Vec3 positionOnEnable{0};
    void OnCreate() override { ++created; }
    void OnPrepare() override { ++prepared; }
    void OnEnable() override {
        ++enabled;
        // Keeps the position seen at enable time; checking it after Spawn could not show whether
        // placing came before enabling.
        positionOnEnable = transform().position();
    }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    // The probe type is registered before it is added to the template. Wheel is a child of Car, so
    // one copy adds two objects to the world, which the object counts below depend on.
    ObjectPoolTest() {
        RegisterComponent<PoolProbe>("PoolProbe", [](TypeBuilder<PoolProbe>& f) { f.Field("value", &PoolProbe::value); });
        tmpl = world.CreatePrototype("Car");
        tmpl->AddComponent<PoolProbe>()->value = 3;
        world.CreatePrototype("Wheel", tmpl);
    }

    World world;
    // Declared after world because members are destroyed in reverse order: the pool goes first and
    // can still free its waiting copies in a living world.
    ObjectPool pool{world};
    Object* tmpl = nullptr;
};

TEST_F(ObjectPoolTest, ReusedCopyKeepsItsFieldsAndRunsOnlyItsEnableStepAgain) {
    Object* first = pool.Spawn(tmpl, {1, 0, 0});
    ASSERT_NE(first, nullptr);
    auto* probe = first->GetComponent<PoolProbe>();
    EXPECT_EQ(probe->value, 3);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(probe->created, 1);
    EXPECT_EQ(probe->enabled, 1);
    EXPECT_EQ(first->FindChild("Wheel")->isPrototype(), false);

    probe->value = 7;
    Object* slot = world.CreateObject("Slot");
    // Hangs the copy under another object, so the next Spawn has to detach it as well as move it.
    first->transform().SetParent(&slot->transform());
    pool.Despawn(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.waitingCount(tmpl), 1u);
    pool.Despawn(first);  // already waiting: nothing happens
    EXPECT_EQ(pool.waitingCount(tmpl), 1u);

    const Quat heading = math::Euler(0, 90, 0);
    Object* again = pool.Spawn(tmpl, {5, 0, 2}, heading);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->parent(), nullptr);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(probe->value, 7);
    EXPECT_EQ(probe->created, 1);
    EXPECT_EQ(probe->enabled, 2);
    EXPECT_EQ(probe->positionOnEnable, Vec3(5, 0, 2));  // placed before it is enabled
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; its
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(again->transform().rotation(), heading)), 1.0f, 1e-6f);
    EXPECT_EQ(pool.waitingCount(tmpl), 0u);

    // Nothing is waiting now, so this copy is new and starts with the template's 3, not the 7
    // written into the first one.
    Object* second = pool.Spawn(tmpl, {0, 0, 0});
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetComponent<PoolProbe>()->value, 3);
}

TEST_F(ObjectPoolTest, CopiesMadeAheadRunNothingUntilHandedOutThenStartAsNewOnes) {
    const size_t before = world.objectCount();
    pool.Prewarm(tmpl, 2);
    pool.Prewarm(tmpl, 2);  // counts the waiting ones: no more made
    EXPECT_EQ(pool.waitingCount(tmpl), 2u);
    EXPECT_EQ(world.objectCount(), before + 4) << "two cars with a wheel each";
    EXPECT_EQ(world.FindObjectOfType<PoolProbe>(true), nullptr) << "not in the scene";

    tmpl->GetComponent<PoolProbe>()->value = 5;  // after the copies were made
    tmpl->SetActive(false);
    Object* o = pool.Spawn(tmpl, {2, 0, 1});
    ASSERT_NE(o, nullptr);
    auto* probe = o->GetComponent<PoolProbe>();
    EXPECT_TRUE(o->activeInHierarchy());
    EXPECT_FALSE(o->FindChild("Wheel")->isPrototype());
    EXPECT_EQ(probe->value, 3) << "copied when made";
    EXPECT_EQ(probe->prepared, 1);
    EXPECT_EQ(probe->created, 1);
    EXPECT_EQ(probe->enabled, 1);
    EXPECT_EQ(probe->positionOnEnable, Vec3(2, 0, 1));
    EXPECT_EQ(world.FindObjectOfType<PoolProbe>(), probe);
    EXPECT_EQ(pool.waitingCount(tmpl), 1u);
    pool.Despawn(o);
    // Two copies wait at this point, the unused one made ahead and the one just returned. The
    // returned one comes first, the unused one next, and the third Spawn finds none left and has
    // to make a copy.
    EXPECT_EQ(pool.Spawn(tmpl, {0, 0, 0}), o) << "a used copy goes out first";
    EXPECT_EQ(probe->created, 1);
    EXPECT_EQ(probe->enabled, 2);
    EXPECT_EQ(pool.Spawn(tmpl, {0, 0, 0})->GetComponent<PoolProbe>()->prepared, 1) << "the other one made ahead";
    EXPECT_EQ(pool.Spawn(tmpl, {0, 0, 0})->GetComponent<PoolProbe>()->prepared, 0) << "made on demand: never prepared";

    const size_t handedOut = world.objectCount();
    {
        ObjectPool other(world);
        other.Prewarm(tmpl, 3);
        // Three copies of two objects each make 6. They are gone as soon as the scope ends, with
        // no world step in between.
        EXPECT_EQ(world.objectCount(), handedOut + 6);
    }
    EXPECT_EQ(world.objectCount(), handedOut) << "a pool frees the copies still waiting unused";
    pool.Prewarm(nullptr, 3);
}

TEST_F(ObjectPoolTest, DespawningSomethingFromElsewhereDestroysIt) {
    // A Ref turns false once its object is gone, so it can be tested where a raw pointer would
    // dangle.
    Ref<Object> stranger = world.CreateObject("Stranger");
    pool.Despawn(stranger.get());
    world.Step(0.02f);
    EXPECT_FALSE(stranger);
}

TEST_F(ObjectPoolTest, InactiveTemplateStillSpawnsActiveCopies) {
    tmpl->SetActive(false);
    Object* o = pool.Spawn(tmpl, {0, 0, 0});
    EXPECT_TRUE(o->activeInHierarchy());
    EXPECT_EQ(o->GetComponent<PoolProbe>()->created, 1);
}

TEST_F(ObjectPoolTest, SpawnsByTemplateName) {
    world.CacheResource("traffic/Car", tmpl);
    Object* o = pool.Spawn("traffic/Car", {0, 1, 0});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), "Car");
    pool.Despawn(o);
    EXPECT_EQ(pool.waitingCount(tmpl), 1u);
    EXPECT_EQ(pool.Spawn("traffic/Car", {0, 1, 0}), o);
    EXPECT_EQ(pool.Spawn("no/such/template", {0, 0, 0}), nullptr);
    // The cast picks the overload that takes a template pointer over the one that takes a name.
    EXPECT_EQ(pool.Spawn(static_cast<const Object*>(nullptr), {0, 0, 0}), nullptr);
}

TEST_F(ObjectPoolTest, AfterASceneLoadOnlyNewCopiesAreHandedOut) {
    // A builder that adds nothing and reports success, so the load leaves an empty scene.
    world.SetSceneBuilder([](World&, const std::string&, std::vector<Object*>&, std::string&) { return true; });
    Ref<Object> waiting = pool.Spawn(tmpl, {0, 0, 0});
    Ref<Object> out = pool.Spawn(tmpl, {0, 0, 0});
    pool.Despawn(waiting.get());
    ASSERT_TRUE(world.LoadSceneNow("Next"));
    EXPECT_FALSE(waiting);
    EXPECT_FALSE(out);
    EXPECT_EQ(pool.waitingCount(tmpl), 0u);

    Object* fresh = pool.Spawn(tmpl, {0, 0, 0});
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_EQ(fresh->GetComponent<PoolProbe>()->value, 3);
    pool.Despawn(fresh);
    EXPECT_EQ(pool.Spawn(tmpl, {0, 0, 0}), fresh);
}

TEST_F(ObjectPoolTest, CopyHandedOutLongAgoStillComesBackAfterManyOthersDied) {
    Ref<Object> keeper = pool.Spawn(tmpl, {0, 0, 0});
    // Far more copies than the pool's bookkeeping holds before it drops dead entries.
    for (int i = 0; i < 300; ++i) {
        // Destroyed directly and not handed back, so the pool is not told and its record of the
        // copy goes stale.
        world.Destroy(pool.Spawn(tmpl, {0, 0, 0}));
        world.Step(0.02f);
    }
    pool.Despawn(keeper.get());
    // Had the pool forgotten the keeper, Despawn would have treated it as a stranger and destroyed
    // it; the step gives that time to show.
    world.Step(0.02f);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(pool.waitingCount(tmpl), 1u);
    EXPECT_EQ(pool.Spawn(tmpl, {0, 0, 0}), keeper.get());
}

}  // namespace
}  // namespace eng
