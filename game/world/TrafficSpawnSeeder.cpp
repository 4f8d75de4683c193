/*
 * Counts through the loop's children and adds a spawn point wherever the counter reaches the
 * interval, leaving existing ones alone.
 */
#include "game/world/TrafficSpawnSeeder.h"

#include "engine/core/Object.h"
#include "game/missions/MyGameManager.h"
#include "game/world/TrafficSpawnPoint.h"

void TrafficSpawnSeeder::OnStart() {
    const int32_t interval = MyGameManager::Current().cInterval;
    int32_t counter = 0;
    for (eng::Object* child : object()->children()) {
        if (counter == interval) {
            if (!child->GetComponent<TrafficSpawnPoint>()) child->AddComponent<TrafficSpawnPoint>();
            // The increment below makes it 1, so with an interval of 4 the match after child 4 is
            // child 8.
            counter = 0;
        }
        ++counter;
    }
}
