#pragma once
// The garage's tables: repair rates and bar lengths per truck, the level descriptions of
// the upgrade tabs and the paint palette. The most recently created instance is the one
// everybody reads, in the garage and in the world (the world copies the template so the
// player's truck can be painted there too).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

// A palette colour, 8 bits per channel; authored as "#RRGGBB" or "#RRGGBBAA".
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    eng::Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

template <>
struct eng::FieldCodec<Color32> {
    static const char* Name() { return "colour32"; }
    static void Read(Color32& c, const Json& j, RefResolver*);
    static Json Write(const Color32& c, const RefResolver*);
    static void Remap(Color32&, const RemapTable&) {}
};

// Base lengths of the garage's three bars for one truck.
struct CarUpgrBar {
    float uPB1 = 0.25f;
    float uPB2 = 0.25f;
    float uPB3 = 0.25f;

    static void Describe(eng::FieldTable<CarUpgrBar>& f) {
        f.Field("uPB1", &CarUpgrBar::uPB1);
        f.Field("uPB2", &CarUpgrBar::uPB2);
        f.Field("uPB3", &CarUpgrBar::uPB3);
    }
};

// Text ids of the three level descriptions of one upgrade tab.
struct CStruct {
    int32_t uLevel1DescrId = 91;
    int32_t uLevel2DescrId = 92;
    int32_t uLevel3DescrId = 93;

    static void Describe(eng::FieldTable<CStruct>& f) {
        f.Field("uLevel1DescrId", &CStruct::uLevel1DescrId);
        f.Field("uLevel2DescrId", &CStruct::uLevel2DescrId);
        f.Field("uLevel3DescrId", &CStruct::uLevel3DescrId);
    }
};

class GarageSettings : public eng::Component {
public:
    static inline eng::Ref<GarageSettings> garageSceneSettings;

    std::vector<int32_t> carRepairPriceList;  // money per health point missing, by truck
    std::vector<CarUpgrBar> carUpgrBarList;   // by truck
    std::vector<CStruct> cList;               // by tab 0..3
    std::vector<Color32> upgrColorList;       // by colour index

    // The entry at `i`, or null past either end: content may hold fewer rows than trucks.
    const CarUpgrBar* Bar(int32_t i) const;
    const CStruct* Tab(int32_t i) const;
    const Color32* Paint(int32_t i) const;
    // 0 for a truck without a rate.
    int32_t RepairRate(int32_t i) const;

    void OnCreate() override { garageSceneSettings = this; }
};
