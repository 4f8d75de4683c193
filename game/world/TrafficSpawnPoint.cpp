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
    // The far band asks for the spot hidden; the room a car takes must be out of sight too.
    if (d < carAIDepawnDistance && d > carAISpawnDistance &&
        Hidden(myTransform->position() + eng::math::kUp * kSightHeight, *camera))
        activeAI = place = SpotFree() && OutOfView();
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
    // Not only the spot: the whole room a car takes (a bus's nose ahead of it and its
    // length behind, a lorry's height above), with a margin round the screen, so no car
    // pops up at the edge of the picture or pokes out from behind a corner.
    const glm::vec2 screen(eng::Camera::screenSize());
    const glm::vec2 margin = screen * kViewMargin;
    const eng::Vec3 spot = myTransform->position();
    const eng::Vec3 ahead = myTransform->forward();
    const eng::Vec3 side = myTransform->right();
    for (float along : {kCarAhead, 0.0f, -kCarRoom / 2, -kCarRoom}) {
        for (float across : {-kCarHalfWidth, kCarHalfWidth}) {
            for (float up : {kSightHeight, kCarHeight}) {
                const eng::Vec3 p = spot + ahead * along + side * across + eng::math::kUp * up;
                const eng::Vec3 s = cam->WorldToScreenPoint(p);
                if (s.z <= 0) continue;
                if (s.x < -margin.x || s.x > screen.x + margin.x || s.y < -margin.y || s.y > screen.y + margin.y)
                    continue;
                if (!Hidden(p, *camera)) return false;
            }
        }
    }
    return true;
}

bool TrafficSpawnPoint::Hidden(const eng::Vec3& p, const eng::Object& camera) const {
    // Only the static world hides: a car behind the truck or another car would still be seen.
    eng::QueryFilter filter;
    filter.ignoreTriggers = true;
    eng::RaycastHit hit;
    return eng::Physics::Linecast(p, camera.transform().position(), hit, filter) && !hit.rigidBody();
}
