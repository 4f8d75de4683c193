#include "game/world/TrafficSpawnPoint.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/missions/MyGameManager.h"
#include "game/world/CarAI.h"
#include "game/world/HitTag.h"
#include "game/world/SpawnManager.h"

#include <algorithm>

void TrafficSpawnPoint::OnStart() {
    const MyGameManager& gm = MyGameManager::Current();
    carAISpawnDistance = gm.spawnDistance;
    carAIDepawnDistance = gm.despawnDistance;
    myTransform = &transform();
    if (eng::Camera* cam = eng::Camera::Main(world())) playerTransform = cam->object();
    if (const eng::Object* parent = object()->parent()) {
        const auto& kids = parent->children();
        index_ = static_cast<int32_t>(std::find(kids.begin(), kids.end(), object()) - kids.begin());
    }
    CancelInvoke("CheckAI");
    Invoke("CheckAI", kFirstCheck, [this] { CheckAI(); });
}

void TrafficSpawnPoint::OnDisable() { CancelInvoke(); }

void TrafficSpawnPoint::CheckAI() {
    CancelInvoke("CheckAI");  // a direct call from a car's removal replaces a pending check
    const eng::Object* camera = playerTransform.get();
    if (!camera || !myTransform) {
        if (eng::Camera* cam = eng::Camera::Main(world())) playerTransform = cam->object();
        Invoke("CheckAI", kFirstCheck, [this] { CheckAI(); });
        return;
    }
    d = glm::distance(camera->transform().position(), myTransform->position());
    bool place = false;
    if (d > kNearBand && d < carAISpawnDistance) place = SpotFree() && OutOfView();
    activeAI = place;
    if (d < carAIDepawnDistance && d > carAISpawnDistance && Hidden(*camera)) activeAI = place = SpotFree();
    if (!place) {
        Invoke("CheckAI", std::clamp(d / 100, 1.0f, 10.0f), [this] { CheckAI(); });
        return;
    }
    Place();
}

void TrafficSpawnPoint::Place() {
    const auto& prefabs = MyGameManager::Current().carAIPrefabs;
    if (prefabs.empty()) return;  // no traffic in this scene: sleep for good
    const int n = static_cast<int>(prefabs.size());
    carAI = prefabs[static_cast<size_t>(world().random().Range(0, n))];
    eng::Object* car = SpawnManager::Spawn(carAI.get(), myTransform->position() + eng::math::kUp * kSpawnHeight,
                                           myTransform->rotation());
    CarAI* ai = car ? car->GetComponent<CarAI>() : nullptr;
    if (!ai) return;
    ai->cWP = index_;
    ai->wp = object()->parent();
    ai->carSpawnerScript = this;
    ai->Start1();
}

bool TrafficSpawnPoint::SpotFree() const {
    static const eng::Vec3 kOffsets[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
    const eng::Vec3 top = myTransform->position() + eng::math::kUp * kProbeHeight;
    eng::RaycastHit hit;
    for (const eng::Vec3& o : kOffsets)
        if (eng::Physics::Raycast(top + o * kProbeSpread, -eng::math::kUp, kProbeLength, hit) && HitCarriesTag(hit, "CarAI"))
            return false;
    return true;
}

bool TrafficSpawnPoint::OutOfView() const {
    const eng::Camera* cam = eng::Camera::Main(world());
    const eng::Object* camera = playerTransform.get();
    if (!cam || !camera) return true;
    // The spot and where the car appears above it, with a margin for the car's length: a
    // car must not pop up at the edge of the picture.
    const glm::vec2 screen(eng::Camera::screenSize());
    const glm::vec2 margin = screen * kViewMargin;
    for (float up : {0.0f, kSpawnHeight}) {
        const eng::Vec3 s = cam->WorldToScreenPoint(myTransform->position() + eng::math::kUp * up);
        if (s.z <= 0) continue;
        if (s.x < -margin.x || s.x > screen.x + margin.x || s.y < -margin.y || s.y > screen.y + margin.y) continue;
        return Hidden(*camera);
    }
    return true;
}

bool TrafficSpawnPoint::Hidden(const eng::Object& camera) const {
    // Only the static world hides: a car behind the truck or another car would still be seen.
    eng::QueryFilter filter;
    filter.ignoreTriggers = true;
    eng::RaycastHit hit;
    const eng::Vec3 from = myTransform->position() + eng::math::kUp * kSightHeight;
    return eng::Physics::Linecast(from, camera.transform().position(), hit, filter) && !hit.rigidBody();
}
