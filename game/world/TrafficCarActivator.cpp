/*
 * Each enable begins a new watch: StartUp reads the distances, camera and car afresh and starts
 * the timer, CheckAI ends it once the car is too far away, and OnDisable clears it. This hangs on
 * OnEnable because a pooled car is handed out again and again.
 */
#include "game/world/TrafficCarActivator.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/missions/MyGameManager.h"
#include "game/world/CarAI.h"
#include "game/world/SpawnManager.h"
#include "game/world/TrafficSpawnPoint.h"

void TrafficCarActivator::OnEnable() { StartUp(); }

void TrafficCarActivator::OnPrepare() { ReserveTimers(1); }  // "CheckAI"

void TrafficCarActivator::OnDisable() { CancelInvoke(); }

void TrafficCarActivator::StartUp() {
    init = true;
    const MyGameManager& gm = MyGameManager::Current();
    carAISpawnDistance = gm.spawnDistance;
    carAIDespawnDistance = gm.despawnDistance;
    myTransform = &transform();
    if (eng::Camera* cam = eng::Camera::Main(world())) playerTransform = cam->object();
    // Without a parent the object itself counts as the car.
    carAI = object()->parent() ? object()->parent() : object();
    CancelInvoke("CheckAI");
    InvokeRepeating("CheckAI", kPeriod, kPeriod, [this] { CheckAI(); });
}

void TrafficCarActivator::CheckAI() {
    const eng::Object* camera = playerTransform.get();
    eng::Object* car = carAI.get();
    if (!camera || !car || !myTransform) return;
    if (glm::distance(camera->transform().position(), myTransform->position()) <= carAIDespawnDistance) return;
    CancelInvoke("CheckAI");
    TrafficSpawnPoint* spawner = nullptr;
    // The spawn point is read while the car is still held, before the pool takes it back.
    if (const CarAI* ai = car->GetComponent<CarAI>()) spawner = ai->carSpawnerScript.get();
    SpawnManager::Despawn(car);
    if (spawner) spawner->CheckAI();
}
