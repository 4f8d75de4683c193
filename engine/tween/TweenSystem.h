#pragma once
// Tweens, delayed calls and one-shot sounds of one World, advanced in the frame's system
// pass (after routines, before late updates). Create one per World and destroy it
// before the World.
//
// Time: each tween runs on scaled game time unless SetUnscaled. A tween started during
// a frame counts its time from the next frame. Targets are held by weak handles: a tween
// whose target (or owner) is destroyed stops quietly, without its completion callback.
// Cancelled tweens never call back either.
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace eng {

class AudioClip;
class AudioSource;
class CanvasGroup;
class Image;
class Object;
class RectTransform;
class Text;

// The frame a rotation axis is given in.
enum class Space { World, Self };

class TweenSystem : public System {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    static TweenSystem* Find(const World& world);
    // Throws std::logic_error when the world has no TweenSystem.
    static TweenSystem& Of(World& world);

    // ---- transforms (start values are read when the tween starts)
    Tween Move(Object* o, const Vec3& to, float seconds);       // world position
    Tween MoveLocal(Object* o, const Vec3& to, float seconds);
    Tween Scale(Object* o, const Vec3& to, float seconds);      // local scale
    Tween Rotate(Object* o, const Quat& to, float seconds);     // world rotation, shortest way
    Tween RotateLocal(Object* o, const Quat& to, float seconds);
    // Local Euler angles, each interpolated as a number, so 0 to 359 turns almost fully.
    Tween RotateLocalEuler(Object* o, const Vec3& toDegrees, float seconds);
    // Turns by `degrees` about `axis` from the rotation at the start.
    Tween RotateAround(Object* o, const Vec3& axis, float degrees, float seconds, Space space = Space::World);

    // ---- interface
    Tween MoveAnchored(RectTransform* r, const Vec2& to, float seconds);
    Tween Alpha(CanvasGroup* g, float to, float seconds);
    Tween Tint(Image* i, const Color& to, float seconds);
    Tween Tint(Text* t, const Color& to, float seconds);

    // ---- plain values; `owner` (may be null) ends the tween when it is destroyed and is
    // what Cancel(Object*) matches
    Tween Value(Object* owner, float from, float to, float seconds, std::function<void(float)> set);
    Tween Value(Object* owner, const Vec3& from, const Vec3& to, float seconds, std::function<void(const Vec3&)> set);
    // Reads the start value through `get` when the tween starts.
    Tween Property(Object* owner, std::function<float()> get, std::function<void(float)> set, float to, float seconds);
    Tween Property(Object* owner, std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to,
                   float seconds);

    // ---- delayed calls
    Tween DelayedCall(float seconds, std::function<void()> fn);
    // Dropped quietly if `owner` is destroyed first.
    Tween DelayedCall(Object* owner, float seconds, std::function<void()> fn);

    // Plays `clip` once through a temporary source at `position`, on real time (it is
    // heard while the world is paused); the source's object goes when the clip ends.
    // Returns the source; null for a missing or silent clip or a world without an
    // AudioSystem. CancelAll leaves it.
    AudioSource* PlayClip(const AudioClip& clip, float volume = 1, const Vec3& position = Vec3(0));

    // ---- cancelling
    void Cancel(const Tween& t);
    // Every tween and delayed call whose target or owner is `o` (not its children).
    void Cancel(const Object* o);
    // Every tween and delayed call.
    void CancelAll();
    // True while a tween (not a delayed call) has `o` as target or owner.
    bool IsTweening(const Object* o) const;
    size_t activeCount() const { return active_; }

    void Frame() override;

private:
    friend class Tween;
    // Targets from Anchored on are components.
    enum class Target : uint8_t {
        Call, Custom, Position, LocalPosition, LocalScale, Rotation, LocalRotation, LocalEuler, RotateAround,
        Anchored, GroupAlpha, ImageColor, TextColor
    };
    // How many components of the Vec4 values are used; Quat is a rotation (x, y, z, w).
    enum class Kind : uint8_t { None, Float, Vec2, Vec3, Color, Quat };

    struct Record {
        uint32_t generation = 1;
        bool live = false;
        Target target = Target::Call;
        Kind kind = Kind::None;
        bool hasOwner = false;
        bool started = false;
        bool hasFrom = false;
        bool unscaled = false;
        Loop loop = Loop::Restart;
        Space space = Space::World;
        Ease ease = Ease::Linear;
        Ref<Object> owner;
        Ref<Component> component;
        Vec4 from{0}, to{0};
        Quat base{1, 0, 0, 0};  // rotation at the start (RotateAround)
        Vec3 axis{0, 1, 0};
        float duration = 0;
        float delay = 0;
        double passTime = 0;
        int64_t passesDone = 0;
        int passes = 1;
        uint64_t createdFrame = 0;
        std::function<Vec4()> get;
        std::function<void(const Vec4&)> set;
        std::function<void()> call, onComplete;
    };

    Record* Lookup(uint64_t id);
    const Record* Lookup(uint64_t id) const;
    Tween Start(Target target, Kind kind, Object* owner, Component* component, const Vec4& to, float seconds);
    Vec4 Read(const Record& r) const;
    void Write(const Record& r, const Vec4& v) const;
    Vec4 Interpolate(const Record& r, float eased) const;
    // The record's value at the current pass time; sets `finished` on the last pass.
    Vec4 Evaluate(Record& r, double dt, bool& finished);
    void Tick(uint32_t index, const Time& time);
    void Kill(uint32_t index);
    void Release(uint32_t index);
    void SetFrom(uint64_t id, Kind kind, const Vec4& v);

    World& world_;
    std::deque<Record> records_;  // a deque, so records stay put while callbacks add more
    std::vector<uint32_t> free_;
    std::vector<uint32_t> released_;  // killed while ticking; freed after the pass
    size_t active_ = 0;
    bool ticking_ = false;
    std::vector<Ref<AudioSource>> oneShots_;
};

}  // namespace eng
