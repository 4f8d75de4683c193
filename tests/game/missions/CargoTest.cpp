/*
 * Places cargo items around a truck's check point, lets simulated time pass and checks when they
 * count as lost, how their upward speed is cut and what the cargo boost changes. The results show
 * in the mission's shared counters, the log and the cargo text. Settings that an item reads as it
 * is created, such as the boost, must be in place before Item is called.
 */
#include "game/missions/Cargo.h"

#include "engine/physics/BoxCollider.h"
#include "game/missions/CargoVariant.h"
#include "tests/game/truck/TruckFixture.h"

namespace {

using eng::Vec3;

// Items built in code in the bed of a floating truck (gravity off, so they stay where they
// are put); the truck's check point is at `cp`.
class CargoTest : public TruckTest {
protected:
    CargoTest() { load = world.CreateObject("Load", b.truck); }

    // Cargo is added last because it acts on the body and the collider at once: the boost test
    // finds both changed before any step. The two mission counters rise together, so four calls
    // give a full load of 4.
    Cargo* Item(const std::string& name, const Vec3& offset) {
        eng::Object* o = world.CreateObject(name, load);
        o->SetTag("Cargo");
        o->transform().SetPosition(Cp() + offset);
        o->AddComponent<eng::RigidBody>()->SetMass(20);
        o->AddComponent<eng::BoxCollider>()->SetCenter(Vec3(0, 0.5f, 0));
        b.mission->startCargoItemCount = ++b.mission->cargoItemCount;
        return o->AddComponent<Cargo>();
    }
    Vec3 Cp() const { return b.car->cargoCP->transform().position(); }

    Bench b = BuildTruck();
    eng::Object* load = nullptr;
};

// The limit itself still counts as near: 7 units stays, 7.01 is lost. The seven extra seconds
// bring further checks, which must not count the lost item again.
TEST_F(CargoTest, AnItemMoreThanSevenUnitsAwayIsLostAtTheNextCheckOnce) {
    Cargo* near = Item("Near", Vec3(7.0f, 0, 0));
    Cargo* far = Item("Far", Vec3(0, 0, -7.01f));
    const Vec3 farAt = far->transform().position();
    Seconds(0.96f);
    EXPECT_EQ(b.mission->cargoItemCount, 2) << "the first check is after 1 s";
    Seconds(0.1f);
    EXPECT_EQ(b.mission->cargoItemCount, 1);
    EXPECT_EQ(LogCount("cargo!!!"), 1u);
    EXPECT_EQ(far->object()->parent(), nullptr) << "left where it lies";
    EXPECT_LT(glm::distance(far->transform().position(), farAt), 1e-5f);
    EXPECT_FALSE(far->IsInvoking());
    EXPECT_EQ(near->object()->parent(), load);
    Seconds(7);
    EXPECT_EQ(b.mission->cargoItemCount, 1) << "counted once";
    EXPECT_EQ(LogCount("cargo!!!"), 1u);
    EXPECT_TRUE(near->IsInvoking("CheckCargo"));
}

// Checks come at 1 s and then every 3 s. The item is away from 1.5 s to 3.5 s, between two checks,
// and so is kept; away again from 4.5 s, it is lost at 7 s.
TEST_F(CargoTest, AnItemPushedBackBeforeItsNextCheckIsKept) {
    Cargo* item = Item("Box", Vec3(0.5f, 0, 0));
    Seconds(1.5f);  // checked once, in the bed
    item->transform().SetPosition(Cp() + Vec3(9, 0, 0));
    Seconds(2);
    item->transform().SetPosition(Cp() + Vec3(0.5f, 0, 0));
    Seconds(1);  // past the check at 4 s
    EXPECT_EQ(b.mission->cargoItemCount, 1);
    item->transform().SetPosition(Cp() + Vec3(9, 0, 0));
    Seconds(3);
    EXPECT_EQ(b.mission->cargoItemCount, 0);
}

TEST_F(CargoTest, EveryStepCutsAnUpwardSpeedToAThird) {
    Cargo* item = Item("Box", Vec3(0));
    eng::RigidBody* body = item->GetComponent<eng::RigidBody>();
    EXPECT_EQ(body->centerOfMass(), Vec3(0)) << "the item's own origin, not its collider's middle";
    const struct {
        float vy, after;
    } cases[] = {{3, 1}, {0.3f, 0.1f}, {-2, -2}};
    for (auto& c : cases) {
        body->SetVelocity(Vec3(1, c.vy, 0));
        Steps(1);
        EXPECT_NEAR(body->velocity().y, c.after, 1e-4) << "found " << c.vy;
        EXPECT_NEAR(body->velocity().x, 1, 1e-4) << "horizontal speed kept";
    }
}

TEST_F(CargoTest, TheGameManagerSetsTheThresholdOfTheCut) {
    // The manager must exist before the item, which takes over its value on creation. An upward
    // speed of 3 is below the threshold of 5 and so is not cut to 1.
    world.CreateObject("MyGameManager")->AddComponent<MyGameManager>()->cargoVelocityYReduce = 5;
    Cargo* item = Item("Box", Vec3(0));
    EXPECT_EQ(item->velocityYReduce, 5);
    eng::RigidBody* body = item->GetComponent<eng::RigidBody>();
    body->SetVelocity(Vec3(0, 3, 0));
    Steps(1);
    EXPECT_NEAR(body->velocity().y, 3, 1e-4);
}

TEST_F(CargoTest, WithTheCargoBoostAnItemRidesFixedWithoutItsCollider) {
    b.mission->attachCargo = true;
    Cargo* item = Item("Box", Vec3(0.5f, 0, 0));
    EXPECT_TRUE(item->GetComponent<eng::RigidBody>()->isKinematic());
    EXPECT_FALSE(item->GetComponent<eng::BoxCollider>()->enabled());
    b.truck->transform().SetPosition(Vec3(30, 0, 40));
    // Long enough to pass the checks at 1 s and 4 s, so a boosted item left behind by the truck
    // would be counted as lost.
    Seconds(5);
    EXPECT_LT(glm::distance(item->transform().position(), Cp() + Vec3(0.5f, 0, 0)), 1e-4f) << "moves with the truck";
    EXPECT_EQ(b.mission->cargoItemCount, 1);
}

TEST_F(CargoTest, AFourItemLoadWithOneLostShowsSeventyFivePercent) {
    // The offsets are -1.8, -0.6, 0.6 and 1.8, all well inside 7 units, so the item moved 12 away
    // is the one loss.
    for (int i = 0; i < 4; ++i) Item("Box" + std::to_string(i), Vec3(1.2f * static_cast<float>(i) - 1.8f, 0, 0));
    load->children()[2]->transform().SetPosition(Cp() + Vec3(0, 0, -12));
    Seconds(1.1f);
    EXPECT_EQ(b.mission->cargoItemCount, 3);
    EXPECT_EQ(b.textCargo->text, "75%");
}

TEST_F(CargoTest, AVariantShowsOneModelPickedAtRandom) {
    eng::Object* o = world.CreateObject("Crate");
    // Inactive until the list is filled, so that the first pick has models to choose from.
    o->SetActive(false);
    auto* v = o->AddComponent<CargoVariant>();
    for (const char* look : {"Pine", "Oak", "Steel"}) v->cargoList.emplace_back(world.CreateObject(look, o));
    o->SetActive(true);
    Steps(1);
    auto shown = [&] {
        int n = 0;
        for (auto& m : v->cargoList) n += m->activeSelf();
        return n;
    };
    EXPECT_EQ(shown(), 1) << "one look from the start";
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 60; ++i) {
        const int32_t pick = v->SetMarker();
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 3);
        ++seen[static_cast<size_t>(pick)];
        EXPECT_EQ(shown(), 1);
        EXPECT_TRUE(v->cargoList[static_cast<size_t>(pick)]->activeSelf());
    }
    // Sixty picks average 20 for each model, so more than 5 leaves room for chance.
    for (int n : seen) EXPECT_GT(n, 5);

    CargoVariant empty;
    EXPECT_EQ(empty.SetMarker(), -1);
}

}  // namespace
