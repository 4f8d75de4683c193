#pragma once
// On a traffic loop's object: when the scene starts, every `cInterval`-th waypoint (4, 8,
// 12, ... with the default 4; never waypoint 0) becomes a TrafficSpawnPoint.
#include "engine/core/Component.h"

class TrafficSpawnSeeder : public eng::Component {
public:
    void OnStart() override;
};
