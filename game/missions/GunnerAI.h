#pragma once
// A hostile gunner in a mission's part of the world. Once initialized (MissionSO::SetBp, at
// the mission's start) it measures its distance to the truck every 3 s ("CheckDistance",
// first after a random 0-3 s). While the truck is within `detectRange` it faces it, gives a
// warning sound (at most once in 5 s), waits 1.5 s and then fires whenever it sees the
// truck, at most once per `shootTime`. A shot hits with a chance falling from 100 in 100
// at point blank to 25 in 100 at the range's edge; a hit damages the truck like a
// collision of `damage` (and so the cargo, or sets off a bomb load).
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <vector>

namespace eng {
class AudioSource;
}
class GunnerAnimator;

class GunnerAI : public eng::Component {
public:
    static constexpr float kCheckPeriod = 3;
    static constexpr float kFirstCheckMax = 3;
    static constexpr float kSoundHold = 5;        // no second warning sound within this
    static constexpr float kReaction = 1.5f;      // from a fresh detection to the first shot
    static constexpr float kFlashSeconds = 1.25f;
    static constexpr float kHitDelayAtRange = 0.25f;
    static constexpr float kSparkSeconds = 0.5f;
    // A truck's origin is at its wheel centres, below its body: the shots aim this far above it.
    static constexpr float kAimHeight = 0.6f;

    float detectRange = 5;
    float shootTime = 3;
    float damage = 10;
    eng::Ref<eng::Object> attackTransform;
    eng::Ref<eng::Object> particleGO;
    eng::Ref<eng::Object> hitParticlePrefab;
    std::vector<eng::AudioClip> detectSoundList;
    eng::Transform* goTransform = nullptr;
    eng::Ref<eng::Object> playerTransform;  // the truck's object
    eng::Ref<GunnerAnimator> anim;
    eng::Ref<eng::AudioSource> aSource;
    float distance = 100;
    bool startShoot = false;
    bool setDetect = false;
    bool detectSound = false;
    bool setAI = false;

    void Init();
    void CheckDistance();
    void SetDetect(bool a);
    void Shoot();
    void ShootEffect(bool a, const eng::Vec3& hitPosition);
    // The chance in 100 that a shot at `distance` hits.
    float HitChance() const;

    void OnUpdate() override;

private:
    // A delayed call on game time; `fn` captures no more than a pointer, so it is not allocated.
    template <class F>
    void After(float seconds, F fn);
    void ClearDetectSound() { detectSound = false; }
    void ClearStartShoot() { startShoot = false; }
    void FlashOff();
    void Hit();

    eng::Vec3 hitAt_{0};  // where the pending hit lands; one at a time, as shots are seconds apart
};
