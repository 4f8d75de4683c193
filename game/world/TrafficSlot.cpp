/*
 * A repeating check measures the camera's distance to the place and acts only when the limit is
 * crossed: entering switches the place on and parks a spawned car there, leaving returns the car
 * and switches the place off. activeAI holds the last answer.
 */
#include "game/world/TrafficSlot.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/missions/MyGameManager.h"
#include "game/world/CarAI.h"
#include "game/world/SpawnManager.h"

void TrafficSlot::OnStart() {
    carAISpawnDistance = MyGameManager::Current().spawnDistance;
    if (eng::Camera* cam = eng::Camera::Main(world())) playerTransform = cam->object();
    // The parent is stored before the detach on the next line, which clears it.
    carAITransform = object()->parent();
    transform().SetParent(nullptr, true);
    CancelInvoke("CheckAI");
    InvokeRepeating("CheckAI", kPeriod, kPeriod, [this] { CheckAI(); });
}

void TrafficSlot::CheckAI() {
    const eng::Object* camera = playerTransform.get();
    eng::Object* place = carAITransform.get();
    if (!camera || !place) return;
    // With a spawn distance of 50 the limit is 55 m, inclusive.
    const bool inside =
        glm::distance(camera->transform().position(), place->transform().position()) <= carAISpawnDistance + kReach;
    if (inside == activeAI) return;
    // Set before the spawn, so a failed one is not tried again until the camera has left and come
    // back.
    activeAI = inside;
    if (!inside) {
        // Only a car still standing here: one the pool took back meanwhile may be driving elsewhere.
        if (eng::Object* car = cObj.get(); car && car->activeSelf() && car->parent() == place) SpawnManager::Despawn(car);
        cObj = nullptr;
        place->SetActive(false);
        return;
    }
    const auto& prefabs = MyGameManager::Current().carAIPrefabs;
    place->SetActive(true);
    if (prefabs.empty()) return;
    const int n = static_cast<int>(prefabs.size());
    eng::Object* car = SpawnManager::Spawn(prefabs[static_cast<size_t>(world().random().Range(0, n))].get(),
                                           place->transform().position());
    if (!car) return;
    cObj = car;
    car->transform().SetParent(&place->transform(), false);
    car->transform().SetLocalPosition(eng::Vec3(0));
    car->transform().SetLocalRotation(eng::math::Identity());
    if (CarAI* ai = car->GetComponent<CarAI>()) ai->Park();
}
