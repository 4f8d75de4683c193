/*
 * Answers rule questions about a mission type by comparison. The combined types count on both
 * sides: TimeDamage has a countdown and counts cargo health, while BombTime has a countdown and is
 * a bomb.
 */
#include "game/missions/MissionType.h"

namespace mission_rules {

bool HasCountdown(MissionType t) {
    return t == MissionType::Time || t == MissionType::TimeDamage || t == MissionType::BombTime;
}

bool CountsCargoHealth(MissionType t) { return t == MissionType::Damage || t == MissionType::TimeDamage; }

bool IsBomb(MissionType t) { return t == MissionType::Bomb || t == MissionType::BombTime; }

int32_t CargoKind(MissionType t) {
    switch (t) {
        case MissionType::Time: return 0;
        case MissionType::Damage:
        case MissionType::Bomb: return 1;
        case MissionType::TimeDamage:
        case MissionType::BombTime: return 2;
    }
    return -1;
}

}  // namespace mission_rules
