/*
 * Drives a gunner from a distance measured now and then and a decision made in each update. In
 * range, the update turns it, marks the truck as detected and tries a shot, which needs a clear
 * line and a random roll before a delayed hit follows. Init must run first, as it finds the
 * references and lets the update act. The flag startShoot blocks firing both during the reaction
 * pause and between shots, and delayed calls clear it.
 */
#include "game/missions/GunnerAI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenSystem.h"
#include "game/missions/GunnerAnimator.h"
#include "game/truck/PlayerCar.h"
#include "game/world/HitTag.h"
#include "game/world/SpawnManager.h"

template <class F>
void GunnerAI::After(float seconds, F fn) {
    if (eng::TweenSystem* tweens = eng::TweenSystem::Find(world()))
        tweens->DelayedCall(object(), seconds, fn);
    else
        Invoke("After", seconds, fn);  // the same game-time wait
}

void GunnerAI::Init() {
    goTransform = &transform();
    playerTransform = PlayerCar::playerCarGo;
    anim = GetComponentInChildren<GunnerAnimator>(true);
    // The animator may sit beside the gunner instead of below it, hence the second search from the
    // parent.
    if (!anim)
        if (eng::Object* p = object()->parent()) anim = p->GetComponentInChildren<GunnerAnimator>(true);
    aSource = GetComponent<eng::AudioSource>();
    if (GunnerAnimator* a = anim.get()) a->SetBool("a", true);
    setAI = true;
    CancelInvoke("CheckDistance");  // initialized again: still one measurement every 3 s
    InvokeRepeating("CheckDistance", world().random().Range(0.0f, kFirstCheckMax), kCheckPeriod,
                    [this] { CheckDistance(); });
}

void GunnerAI::CheckDistance() {
    if (const eng::Object* truck = playerTransform.get(); truck && goTransform)
        distance = glm::distance(goTransform->position(), truck->transform().position());
}

void GunnerAI::OnUpdate() {
    if (!setAI) return;
    const eng::Object* truck = playerTransform.get();
    // This distance comes from the last periodic check, not from this frame. Its starting value of
    // 100 lies beyond the default range, so by default nothing is detected before the first check.
    if (!truck || distance > detectRange) {
        SetDetect(false);
        return;
    }
    goTransform->LookAt(truck->transform().position(), eng::math::kUp);
    SetDetect(true);
    Shoot();
}



void GunnerAI::SetDetect(bool a) {
    if (a == setDetect) return;
    // A truck that leaves and returns while detectSound is still set brings neither a new sound
    // nor a new reaction pause.
    if (a && !detectSound) {
        if (eng::AudioSource* s = aSource.get(); s && !detectSoundList.empty()) {
            const int n = static_cast<int>(detectSoundList.size());
            s->PlayOneShot(detectSoundList[static_cast<size_t>(world().random().Range(0, n))]);
        }
        detectSound = true;
        After(kSoundHold, [this] { ClearDetectSound(); });
        startShoot = true;
        After(kReaction, [this] { ClearStartShoot(); });
    }
    setDetect = a;
}

// At distance 2 with a range of 5 this gives (1 - 0.4) * 75 + 25 = 70.
float GunnerAI::HitChance() const { return (1 - distance / detectRange) * 75 + 25; }

void GunnerAI::Shoot() {
    if (startShoot) return;
    const eng::Object* truck = playerTransform.get();
    const eng::Object* from = attackTransform.get();
    if (!truck || !from) return;
    eng::QueryFilter filter;
    filter.ignoreTriggers = true;  // a trigger hides nothing
    eng::RaycastHit hit;
    const eng::Transform& t = truck->transform();
    if (!eng::Physics::Linecast(from->transform().position(), t.position() + t.up() * kAimHeight, hit, filter)) return;
    // Cover in the way ends the attempt before startShoot is set, so no waiting time is spent and
    // the next update tries again.
    if (!HitCarriesTag(hit, "Player")) return;
    startShoot = true;
    After(shootTime, [this] { ClearStartShoot(); });
    const int r = world().random().Range(0, 100);
    ShootEffect(HitChance() >= static_cast<float>(r), hit.point);
}

void GunnerAI::ShootEffect(bool a, const eng::Vec3& hitPosition) {
    if (GunnerAnimator* an = anim.get()) an->SetTrigger("shoot");
    if (eng::Object* flash = particleGO.get()) {
        flash->SetActive(false);  // a flash still showing starts over
        flash->SetActive(true);
        After(kFlashSeconds, [this] { FlashOff(); });
    }
    // A miss still shows the animation and the flash, but leaves no pending hit.
    if (!a) return;
    hitAt_ = hitPosition;
    // The delay grows with the distance: at 2 of 5 units it is 0.4 * 0.25 = 0.1 s.
    After(distance / detectRange * kHitDelayAtRange, [this] { Hit(); });
}

void GunnerAI::FlashOff() {
    if (eng::Object* flash = particleGO.get()) flash->SetActive(false);
}

void GunnerAI::Hit() {
    if (PlayerCar* car = PlayerCar::playerCar.get()) car->SetCarDamage(damage);
    const eng::Object* prefab = hitParticlePrefab.get();
    if (!prefab || !goTransform) return;
    const eng::Vec3 toGunner = goTransform->position() - hitAt_;
    // A hit point almost at the gunner's own position gives no usable direction, so the spark then
    // keeps the identity rotation.
    const eng::Quat facing = glm::dot(toGunner, toGunner) > 1e-8f ? eng::math::LookRotation(toGunner) : eng::math::Identity();
    eng::Object* spark = SpawnManager::Spawn(prefab, hitAt_, facing);
    if (!spark) return;
    eng::Ref<eng::Object> keep = spark;
    auto back = [keep] { SpawnManager::Despawn(keep.get()); };
    // Unlike After, this passes no owning object: the callback needs only the spark, not the
    // gunner.
    if (eng::TweenSystem* tweens = eng::TweenSystem::Find(world()))
        tweens->DelayedCall(kSparkSeconds, back);
    else
        Invoke("Spark", kSparkSeconds, back);
}
