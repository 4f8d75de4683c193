#pragma once
// The five kinds of delivery. The value is stored and compared as a 32-bit int; it also
// indexes the per-type objects of the briefing panel.
#include "engine/core/TypeRegistry.h"

#include <cstdint>

enum class MissionType : int32_t { Time = 0, Damage = 1, TimeDamage = 2, Bomb = 3, BombTime = 4 };

template <>
struct eng::EnumNames<MissionType> {
    static constexpr std::pair<const char*, MissionType> values[] = {
        {"Time", MissionType::Time},
        {"Damage", MissionType::Damage},
        {"TimeDamage", MissionType::TimeDamage},
        {"Bomb", MissionType::Bomb},
        {"BombTime", MissionType::BombTime},
    };
};

namespace mission_rules {
// Whether a countdown runs, cargo health is counted, a single hard hit sets the cargo off.
bool HasCountdown(MissionType t);
bool CountsCargoHealth(MissionType t);
bool IsBomb(MissionType t);
// Cargo kind: 0 timed loads, 1 fragile loads, 2 mixed loads; -1 outside the enumeration.
int32_t CargoKind(MissionType t);
}  // namespace mission_rules
