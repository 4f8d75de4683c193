#pragma once
// Per-truck base values and one value per upgrade level (index 0 is level 0, 1.0) for four
// upgrade kinds. Plain data: no game code reads it beyond GetCarBalance; the upgrades the
// player gets are computed by CarUpgrades.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <vector>

class BalanceTable : public eng::Component {
public:
    struct SpikesUpgrade {
        std::vector<float> collisionDamage{1.0f, 1.2f, 1.5f, 1.7f};
        static void Describe(eng::FieldTable<SpikesUpgrade>& f) { f.Field("collisionDamage", &SpikesUpgrade::collisionDamage); }
    };
    struct BumperUpgrade {
        std::vector<float> armor{1.0f, 1.2f, 1.5f, 1.7f};
        static void Describe(eng::FieldTable<BumperUpgrade>& f) { f.Field("armor", &BumperUpgrade::armor); }
    };
    struct ArmorUpgrade {
        std::vector<float> armor{1.0f, 1.2f, 1.5f, 1.7f};
        static void Describe(eng::FieldTable<ArmorUpgrade>& f) { f.Field("armor", &ArmorUpgrade::armor); }
    };
    struct EngineUpgrade {
        std::vector<float> speed{1.0f, 1.1f, 1.2f, 1.3f};
        static void Describe(eng::FieldTable<EngineUpgrade>& f) { f.Field("speed", &EngineUpgrade::speed); }
    };
    struct CarBalance {
        int32_t startHealth = 100;
        float startCollisionDamage = 1.0f;
        static void Describe(eng::FieldTable<CarBalance>& f) {
            f.Field("startHealth", &CarBalance::startHealth);
            f.Field("startCollisionDamage", &CarBalance::startCollisionDamage);
        }
    };

    float wL1PlusAmmo = 50;
    float wL2PlusDamage = 50;
    SpikesUpgrade spikesUpgrade;
    BumperUpgrade bumperUpgrade;
    ArmorUpgrade armorUpgrade;
    EngineUpgrade engineUpgrade;
    CarBalance car1, car2, car3, car4, car5;

    // Truck slot 0..4 gives car1..car5; any other slot has no record (null).
    CarBalance* GetCarBalance(int32_t a);
};
