/*
 * Checks how saved upgrade levels and truck health change a truck's driving values. BalanceTable
 * is tested alone, first with its built-in numbers and then with fields read from JSON through its
 * type info. CarUpgrades is tested on an object with a controller: on activation it raises the
 * controller's values and keeps the resulting torque and top speed in startT and startS.
 * SetHPStats later scales the controller from those two, so repeated calls do not build on each
 * other.
 */
#include "game/truck/BalanceTable.h"
#include "game/truck/CarUpgrades.h"

#include "engine/content/ContentLoader.h"
#include "tests/game/truck/TruckFixture.h"

namespace {

using Upgrades = TruckTest;

TEST_F(Upgrades, BalanceTableCarriesItsDefaultsAndMapsSlotsToRecords) {
    BalanceTable t;
    EXPECT_EQ(t.wL1PlusAmmo, 50);
    EXPECT_EQ(t.wL2PlusDamage, 50);
    EXPECT_EQ(t.spikesUpgrade.collisionDamage, (std::vector<float>{1.0f, 1.2f, 1.5f, 1.7f}));
    EXPECT_EQ(t.bumperUpgrade.armor, (std::vector<float>{1.0f, 1.2f, 1.5f, 1.7f}));
    EXPECT_EQ(t.armorUpgrade.armor, (std::vector<float>{1.0f, 1.2f, 1.5f, 1.7f}));
    EXPECT_EQ(t.engineUpgrade.speed, (std::vector<float>{1.0f, 1.1f, 1.2f, 1.3f}));
    const BalanceTable::CarBalance* records[] = {&t.car1, &t.car2, &t.car3, &t.car4, &t.car5};
    for (int32_t slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(t.GetCarBalance(slot), records[slot]) << "slot " << slot;
        EXPECT_EQ(records[slot]->startHealth, 100);
        EXPECT_EQ(records[slot]->startCollisionDamage, 1.0f);
    }
    // Valid slots are 0 to 4, so 5 is the first past the end. An unknown slot gives null, not the
    // nearest record, and callers have to check for it.
    for (int32_t slot : {5, -1, 8}) EXPECT_EQ(t.GetCarBalance(slot), nullptr) << "slot " << slot;
}

TEST_F(Upgrades, BalanceTableLoadsSceneValuesIntoItsRecords) {
    const eng::TypeInfo* type = eng::FindTypeInfo("BalanceTable");
    ASSERT_TRUE(type);
    BalanceTable t;
    eng::ReadFields(type->fields, &t,
                    eng::Json::parse(R"({"engineUpgrade": {"speed": [1, 2, 3, 4]}, "car3": {"startHealth": 80}})"),
                    nullptr, "BalanceTable");
    // The list from the file replaces the four default speeds and is not appended to them.
    EXPECT_EQ(t.engineUpgrade.speed, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(t.GetCarBalance(2)->startHealth, 80);
    EXPECT_EQ(t.GetCarBalance(2)->startCollisionDamage, 1.0f) << "unwritten fields keep their defaults";
}

// The save store reports level 3 for every truck and slot: +15 % on the three values.
TEST_F(Upgrades, CreationRaisesTorqueRpmAndSteeringBySavedLevels) {
    Bench b = BuildTruck(400, 130);
    auto& v = *b.vehicle;
    EXPECT_FLOAT_EQ(v.engineTorque, 460);
    EXPECT_FLOAT_EQ(v.maxEngineRPM, 5500 * 1.15f);
    EXPECT_FLOAT_EQ(v.lowSpeedSteerAngle, 38 * 1.15f);
    EXPECT_FLOAT_EQ(v.highSpeedSteerAngle, 12 * 1.15f);
    EXPECT_FLOAT_EQ(v.maxSpeed, 130) << "top speed is not upgraded";
    EXPECT_FLOAT_EQ(b.upgrades->startT, 460);
    EXPECT_FLOAT_EQ(b.upgrades->startS, 130);
    EXPECT_EQ(b.upgrades->vehicleController, &v);

    // The object stays inactive until the angle is set, so the upgrade works from 40: 40 x 1.15 =
    // 46.
    auto* o = world.CreateObject("Steer40");
    o->SetActive(false);
    o->AddComponent<eng::RigidBody>();
    auto* c = o->AddComponent<eng::VehicleController>();
    c->lowSpeedSteerAngle = 40;
    o->AddComponent<CarUpgrades>();
    o->SetActive(true);
    EXPECT_FLOAT_EQ(c->lowSpeedSteerAngle, 46);
}

TEST_F(Upgrades, HealthScalesTorqueAndTopSpeedFromTheCapturedValues) {
    Bench b = BuildTruck(400, 130);
    auto& v = *b.vehicle;
    // The expected factors follow 0.3 + 0.7 x health: 0.5 gives 0.65 and 0.01 gives 0.307, so a
    // nearly wrecked truck can still drive.
    const struct {
        float health, torque, top;
    } cases[] = {{1, 460, 130}, {0.5f, 460 * 0.65f, 130 * 0.65f}, {0.01f, 460 * 0.307f, 130 * 0.307f}};
    for (auto& c : cases) {
        // A boost changed the controller in between: the next call works from the start values.
        v.engineTorque *= 1.25f;
        v.maxSpeed *= 1.25f;
        b.upgrades->SetHPStats(c.health);
        EXPECT_NEAR(v.engineTorque, c.torque, 1e-3) << "health " << c.health;
        EXPECT_NEAR(v.maxSpeed, c.top, 1e-3) << "health " << c.health;
    }
}

TEST_F(Upgrades, ATruckWithoutAControllerGetsNothing) {
    eng::Object* o = world.CreateObject("Prop");
    auto* u = o->AddComponent<CarUpgrades>();
    // With no controller to read, both start values stay 0, and SetHPStats has to cope with the
    // null pointer.
    EXPECT_FALSE(u->vehicleController);
    EXPECT_EQ(u->startT, 0);
    EXPECT_EQ(u->startS, 0);
    u->SetHPStats(0.5f);  // harmless
    EXPECT_EQ(u->startT, 0);
}

}  // namespace
