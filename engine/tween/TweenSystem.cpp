/*
 * Runs the tweens, delayed calls and one-shot sounds of a world from a pool of records addressed
 * by slot and generation. The public starters fill a record through Start; Frame then ticks the
 * slots that exist when its pass begins, and Tick waits out the delay, settles the start value and
 * hands the result of Evaluate to Write. Finishing and cancelling both go through Kill, which
 * makes handles stale at once, while a slot killed during a pass is cleared only after it. That
 * lets callbacks start and cancel tweens, including their own.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <stdexcept>
#include <unordered_map>

namespace eng {

namespace {
std::unordered_map<const World*, TweenSystem*>& Registry() {
    static std::unordered_map<const World*, TweenSystem*> systems;
    return systems;
}

Vec4 V(float f) { return {f, 0, 0, 0}; }
Vec4 V(const Vec2& v) { return {v, 0, 0}; }
Vec4 V(const Vec3& v) { return {v, 0}; }
Vec4 V(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Vec4 V(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
// The quaternion constructor takes w first, while the Vec4 holds it last.
Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Color ToColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

// The generation fills the high 32 bits and the slot the low 32: slot 3 in generation 2 gives
// 0x200000003. Generations start at 1, so no record gets id 0, the value of an empty handle.
constexpr uint64_t MakeId(uint32_t index, uint32_t generation) { return (uint64_t(generation) << 32) | index; }
}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {
    auto [it, fresh] = Registry().emplace(&world, this);
    // emplace leaves an existing entry alone, and a throwing constructor does not run its
    // destructor, so the first system stays registered.
    if (!fresh) throw std::logic_error("this world already has a TweenSystem");
    world_.AddSystem(this);
}

TweenSystem::~TweenSystem() {
    world_.RemoveSystem(this);
    Registry().erase(&world_);
}

TweenSystem* TweenSystem::Find(const World& world) {
    auto it = Registry().find(&world);
    return it == Registry().end() ? nullptr : it->second;
}

TweenSystem& TweenSystem::Of(World& world) {
    if (TweenSystem* s = Find(world)) return *s;
    throw std::logic_error("no TweenSystem on this world: create one with TweenSystem(world)");
}

// ---------------------------------------------------------------- records

TweenSystem::Record* TweenSystem::Lookup(uint64_t id) {
    const auto index = static_cast<uint32_t>(id);
    if (index >= records_.size()) return nullptr;
    Record& r = records_[index];
    return r.live && r.generation == static_cast<uint32_t>(id >> 32) ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::Lookup(uint64_t id) const { return const_cast<TweenSystem*>(this)->Lookup(id); }

Tween TweenSystem::Start(Target target, Kind kind, Object* owner, Component* component, const Vec4& to, float seconds) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    r.live = true;
    r.target = target;
    r.kind = kind;
    // A weak owner reads null both when none was given and after its object is destroyed; this
    // flag lets Tick stop the tween only in the second case.
    r.hasOwner = owner != nullptr;
    r.owner = owner;
    r.component = component;
    r.to = to;
    r.duration = seconds > 0 ? seconds : 0;  // also catches NaN
    r.createdFrame = world_.time().frameCount;
    ++active_;
    return Tween(this, MakeId(index, r.generation));
}

void TweenSystem::Kill(uint32_t index) {
    Record& r = records_[index];
    if (!r.live) return;
    r.live = false;
    // The new generation makes ids already handed out stale at once, before the slot is cleared.
    // Wrapping skips 0, so slot 0 cannot produce id 0.
    if (++r.generation == 0) r.generation = 1;
    --active_;
    // A record killed from inside one of its own callbacks keeps its functions until the
    // pass is over.
    if (ticking_)
        released_.push_back(index);
    else
        Release(index);
}

void TweenSystem::Release(uint32_t index) {
    Record& r = records_[index];
    // The generation must survive the reset; back at 1, old handles could match the next tween in
    // this slot.
    const uint32_t generation = r.generation;
    r = Record{};
    r.generation = generation;
    free_.push_back(index);
}

void TweenSystem::SetFrom(uint64_t id, Kind kind, const Vec4& v) {
    Record* r = Lookup(id);
    if (!r) return;
    // All kinds share Vec4 storage, so a mismatch would otherwise be interpolated as if it were
    // valid. For RotateAround the kind is Float and the value is an angle in degrees from the
    // starting rotation.
    if (r->kind != kind) {
        LogError("tween SetFrom: the value's kind does not match what the tween animates");
        return;
    }
    r->from = v;
    r->hasFrom = true;
}

// ---------------------------------------------------------------- starting

namespace {
bool Check(const void* target, const char* what) {
    if (target) return true;
    LogError(std::string(what) + ": the target is null, nothing to tween");
    return false;
}
}  // namespace

Tween TweenSystem::Move(Object* o, const Vec3& to, float seconds) {
    return Check(o, "Move") ? Start(Target::Position, Kind::Vec3, o, nullptr, V(to), seconds) : Tween{};
}

Tween TweenSystem::MoveLocal(Object* o, const Vec3& to, float seconds) {
    return Check(o, "MoveLocal") ? Start(Target::LocalPosition, Kind::Vec3, o, nullptr, V(to), seconds) : Tween{};
}

Tween TweenSystem::Scale(Object* o, const Vec3& to, float seconds) {
    return Check(o, "Scale") ? Start(Target::LocalScale, Kind::Vec3, o, nullptr, V(to), seconds) : Tween{};
}

Tween TweenSystem::Rotate(Object* o, const Quat& to, float seconds) {
    return Check(o, "Rotate") ? Start(Target::Rotation, Kind::Quat, o, nullptr, V(glm::normalize(to)), seconds) : Tween{};
}

Tween TweenSystem::RotateLocal(Object* o, const Quat& to, float seconds) {
    return Check(o, "RotateLocal") ? Start(Target::LocalRotation, Kind::Quat, o, nullptr, V(glm::normalize(to)), seconds)
                                   : Tween{};
}

Tween TweenSystem::RotateLocalEuler(Object* o, const Vec3& toDegrees, float seconds) {
    return Check(o, "RotateLocalEuler") ? Start(Target::LocalEuler, Kind::Vec3, o, nullptr, V(toDegrees), seconds) : Tween{};
}

Tween TweenSystem::RotateAround(Object* o, const Vec3& axis, float degrees, float seconds, Space space) {
    if (!Check(o, "RotateAround")) return {};
    // The negated comparison refuses a NaN length as well; normalising an axis of zero length
    // would divide by zero.
    if (!(glm::length(axis) > 1e-6f)) {
        LogError("RotateAround on \"" + o->Path() + "\": the axis has no length");
        return {};
    }
    Tween t = Start(Target::RotateAround, Kind::Float, o, nullptr, V(degrees), seconds);
    Record* r = Lookup(t.id());
    r->axis = glm::normalize(axis);
    r->space = space;
    // The animated number is the angle, from 0 to `degrees`; the rotation it applies to is
    // captured in Tick once the delay is over.
    r->from = V(0.0f);
    r->hasFrom = true;
    return t;
}

Tween TweenSystem::MoveAnchored(RectTransform* rt, const Vec2& to, float seconds) {
    // rt->object() runs only when Check has passed. The component's object becomes the owner, so
    // Cancel(const Object*) and IsTweening find this tween too.
    return Check(rt, "MoveAnchored") ? Start(Target::Anchored, Kind::Vec2, rt->object(), rt, V(to), seconds) : Tween{};
}

Tween TweenSystem::Alpha(CanvasGroup* g, float to, float seconds) {
    return Check(g, "Alpha") ? Start(Target::GroupAlpha, Kind::Float, g->object(), g, V(to), seconds) : Tween{};
}

Tween TweenSystem::Tint(Image* i, const Color& to, float seconds) {
    return Check(i, "Tint") ? Start(Target::ImageColor, Kind::Color, i->object(), i, V(to), seconds) : Tween{};
}

Tween TweenSystem::Tint(Text* t, const Color& to, float seconds) {
    return Check(t, "Tint") ? Start(Target::TextColor, Kind::Color, t->object(), t, V(to), seconds) : Tween{};
}

Tween TweenSystem::Value(Object* owner, float from, float to, float seconds, std::function<void(float)> set) {
    Tween t = Start(Target::Custom, Kind::Float, owner, nullptr, V(to), seconds);
    Record* r = Lookup(t.id());
    r->from = V(from);
    r->hasFrom = true;
    r->set = [set = std::move(set)](const Vec4& v) { set(v.x); };
    return t;
}

Tween TweenSystem::Value(Object* owner, const Vec3& from, const Vec3& to, float seconds, std::function<void(const Vec3&)> set) {
    Tween t = Start(Target::Custom, Kind::Vec3, owner, nullptr, V(to), seconds);
    Record* r = Lookup(t.id());
    r->from = V(from);
    r->hasFrom = true;
    r->set = [set = std::move(set)](const Vec4& v) { set(Vec3(v)); };
    return t;
}

Tween TweenSystem::Property(Object* owner, std::function<float()> get, std::function<void(float)> set, float to, float seconds) {
    Tween t = Start(Target::Custom, Kind::Float, owner, nullptr, V(to), seconds);
    Record* r = Lookup(t.id());
    // Without a SetFrom, hasFrom stays false and Tick calls this getter once, when the delay has
    // run out.
    r->get = [get = std::move(get)] { return V(get()); };
    r->set = [set = std::move(set)](const Vec4& v) { set(v.x); };
    return t;
}

Tween TweenSystem::Property(Object* owner, std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to,
                            float seconds) {
    Tween t = Start(Target::Custom, Kind::Vec3, owner, nullptr, V(to), seconds);
    Record* r = Lookup(t.id());
    r->get = [get = std::move(get)] { return V(get()); };
    r->set = [set = std::move(set)](const Vec4& v) { set(Vec3(v)); };
    return t;
}

Tween TweenSystem::DelayedCall(float seconds, std::function<void()> fn) { return DelayedCall(nullptr, seconds, std::move(fn)); }

Tween TweenSystem::DelayedCall(Object* owner, float seconds, std::function<void()> fn) {
    // The wait is the tween's duration, so a SetDelay comes on top of it: 2 seconds with a delay
    // of 1 fires after about 3. Kind::None makes every SetFrom fail with an error.
    Tween t = Start(Target::Call, Kind::None, owner, nullptr, Vec4(0), seconds);
    Lookup(t.id())->call = std::move(fn);
    return t;
}

AudioSource* TweenSystem::PlayClip(const AudioClip& clip, float volume, const Vec3& position) {
    if (!clip || clip.length() <= 0) return nullptr;
    if (!AudioSystem::Find(world_)) {
        // Nothing would ever end the sound, so its object would stay for good.
        LogWarning("PlayClip \"" + clip.name() + "\": this world has no AudioSystem");
        return nullptr;
    }
    Object* o = world_.CreateObject("OneShotAudio");
    o->transform().SetPosition(position);
    // The source is configured before AddComponent, because enabling it starts playback.
    auto source = std::make_unique<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    source->ignoreTimeScale = true;
    auto* s = static_cast<AudioSource*>(o->AddComponent(std::move(source)));  // plays on enable
    oneShots_.emplace_back(s);
    return s;
}

// ---------------------------------------------------------------- cancelling

void TweenSystem::Cancel(const Tween& t) {
    // The id must be checked first: Kill works on a bare slot, which may belong to a newer tween
    // by now. Handles of another system are ignored.
    if (t.system_ == this && Lookup(t.id_)) Kill(static_cast<uint32_t>(t.id_));
}

void TweenSystem::Cancel(const Object* o) {
    if (!o) return;
    for (uint32_t i = 0; i < records_.size(); ++i) {
        const Record& r = records_[i];
        if (r.live && r.hasOwner && r.owner.get() == o) Kill(i);
    }
}

void TweenSystem::CancelAll() {
    for (uint32_t i = 0; i < records_.size(); ++i) Kill(i);
}

bool TweenSystem::IsTweening(const Object* o) const {
    for (const Record& r : records_)
        if (r.live && r.target != Target::Call && r.hasOwner && r.owner.get() == o) return true;
    return false;
}

// ---------------------------------------------------------------- values

Vec4 TweenSystem::Read(const Record& r) const {
    Object* o = r.owner.get();
    Component* c = r.component.get();
    switch (r.target) {
        case Target::Call: return Vec4(0);
        case Target::Custom: return r.get ? r.get() : r.from;
        case Target::Position: return V(o->transform().position());
        case Target::LocalPosition: return V(o->transform().localPosition());
        case Target::LocalScale: return V(o->transform().localScale());
        case Target::Rotation: return V(o->transform().rotation());
        case Target::LocalRotation: return V(o->transform().localRotation());
        case Target::LocalEuler: return V(o->transform().localEulerAngles());
        case Target::RotateAround: return V(0.0f);
        case Target::Anchored: return V(static_cast<RectTransform*>(c)->anchoredPosition);
        case Target::GroupAlpha: return V(static_cast<CanvasGroup*>(c)->alpha);
        case Target::ImageColor: return V(static_cast<Image*>(c)->color);
        case Target::TextColor: return V(static_cast<Text*>(c)->color);
    }
    return Vec4(0);
}

void TweenSystem::Write(const Record& r, const Vec4& v) const {
    if (r.target == Target::Custom) {
        if (r.set) r.set(v);
        return;
    }
    Object* o = r.owner.get();
    Component* c = r.component.get();
    if (!o) return;
    Transform& t = o->transform();
    switch (r.target) {
        case Target::Call:
        case Target::Custom: break;
        case Target::Position: t.SetPosition(Vec3(v)); break;
        case Target::LocalPosition: t.SetLocalPosition(Vec3(v)); break;
        case Target::LocalScale: t.SetLocalScale(Vec3(v)); break;
        case Target::Rotation: t.SetRotation(ToQuat(v)); break;
        case Target::LocalRotation: t.SetLocalRotation(ToQuat(v)); break;
        case Target::LocalEuler: t.SetLocalEulerAngles(Vec3(v)); break;
        case Target::RotateAround: {
            // Each frame turns the base rotation by the full current angle instead of adding a
            // step, so rounding does not build up, and rotation changes made elsewhere meanwhile
            // are overwritten. Multiplying on the right turns about the object's own axis, on the
            // left about the world's.
            const Quat turn = math::AngleAxis(v.x, r.axis);
            t.SetRotation(r.space == Space::Self ? r.base * turn : turn * r.base);
            break;
        }
        case Target::Anchored:
            if (c) static_cast<RectTransform*>(c)->anchoredPosition = Vec2(v);
            break;
        case Target::GroupAlpha:
            if (c) static_cast<CanvasGroup*>(c)->alpha = v.x;
            break;
        case Target::ImageColor:
            if (c) static_cast<Image*>(c)->color = ToColor(v);
            break;
        case Target::TextColor:
            if (c) static_cast<Text*>(c)->color = ToColor(v);
            break;
    }
}

Vec4 TweenSystem::Interpolate(const Record& r, float eased) const {
    // Mixing rotations component by component would lose unit length; slerp keeps it and negates
    // one end when needed to take the shorter way round.
    if (r.kind == Kind::Quat) return V(glm::slerp(ToQuat(r.from), ToQuat(r.to), eased));
    return r.from + (r.to - r.from) * eased;  // unclamped: OutBack and Spring overshoot
}

Vec4 TweenSystem::Evaluate(Record& r, double dt, bool& finished) {
    const bool endless = r.passes == Tween::kEndless;
    finished = false;
    if (r.duration <= 0) {
        finished = true;  // a zero-length tween ends at once, endless or not
        r.passesDone = endless ? 0 : r.passes - 1;
    } else {
        r.passTime += dt;
        if (r.passTime >= r.duration) {
            // A long frame may complete several passes at once. With a duration of 0.5, 3 passes
            // and passTime reaching 1.2 in the first, whole is 2: passesDone becomes 2 and
            // passTime falls to 0.2, so t is 0.4 in the last pass.
            const auto whole = static_cast<int64_t>(r.passTime / r.duration);
            if (!endless && r.passesDone + whole >= r.passes) {
                finished = true;
                // Points at the last pass, so the direction test below picks the right end: with 4
                // ping-pong passes this is 3, an odd number, and the tween finishes on its start
                // value.
                r.passesDone = r.passes - 1;
            } else {
                r.passesDone += whole;
                r.passTime = std::max(0.0, r.passTime - static_cast<double>(whole) * r.duration);
            }
        }
    }
    const float t = finished ? 1.0f : static_cast<float>(r.passTime / r.duration);
    // Time is mirrored before easing, so a backward pass retraces the forward curve: InQuad, slow
    // at first going forward, is slow at the end going back.
    const bool backwards = r.loop == Loop::PingPong && r.passesDone % 2 == 1;
    return Interpolate(r, ApplyEase(r.ease, backwards ? 1 - t : t));
}

// ---------------------------------------------------------------- frame

void TweenSystem::Tick(uint32_t index, const Time& time) {
    Record& r = records_[index];
    // A callback may start a tween in a free slot that this pass has yet to visit; the frame check
    // holds it back until the next frame.
    if (!r.live || r.createdFrame == time.frameCount) return;
    const bool needsComponent = r.target >= Target::Anchored;
    if ((r.hasOwner && !r.owner) || (needsComponent && !r.component)) {
        Kill(index);  // the target is gone: stop quietly
        return;
    }
    // Kill changes the generation, so comparing with this copy after a callback shows whether it
    // cancelled this tween. The slot cannot be reused meanwhile, as Release waits for the end of
    // the pass.
    const uint32_t generation = r.generation;
    double dt = r.unscaled ? time.unscaledDeltaTime : time.deltaTime;
    if (!r.started) {
        // With 0.1 left and a step of 0.016, 0.084 remains. With 0.01 left, the tween starts in
        // this frame and the other 0.006 goes into its first pass, so the delay is not rounded up
        // to whole frames.
        if (r.delay > dt) {
            r.delay -= static_cast<float>(dt);
            return;
        }
        dt -= r.delay;
        r.delay = 0;
        r.started = true;
        if (r.target == Target::RotateAround) r.base = r.owner->transform().rotation();
        if (!r.hasFrom) {
            const Vec4 from = Read(r);
            if (r.generation != generation) return;  // the getter cancelled it
            r.from = from;
        }
    }
    bool finished = false;
    const Vec4 v = Evaluate(r, dt, finished);
    if (r.target != Target::Call) {
        Write(r, v);
        if (r.generation != generation) return;  // the setter cancelled it
    }
    if (finished) {
        // Both functions are moved out and the record is killed before either runs, so the handle
        // is already inactive inside them and cancelling it there does nothing.
        auto call = std::move(r.call);
        auto done = std::move(r.onComplete);
        Kill(index);
        if (call) call();
        if (done) done();
    }
}

void TweenSystem::Frame() {
    const Time& time = world_.time();
    // While this is set, Kill queues slots instead of clearing them, which keeps a running
    // callback's function object alive.
    ticking_ = true;
    // Tweens started by callbacks during the pass wait for the next frame.
    const auto count = static_cast<uint32_t>(records_.size());
    for (uint32_t i = 0; i < count; ++i) Tick(i, time);
    ticking_ = false;
    for (uint32_t i : released_) Release(i);
    released_.clear();

    // Drops entries whose source is already gone, and destroys the object of each source that no
    // longer plays.
    std::erase_if(oneShots_, [this](const Ref<AudioSource>& ref) {
        AudioSource* s = ref.get();
        if (!s) return true;
        if (s->isPlaying()) return false;
        world_.Destroy(s->object());
        return true;
    });
}

}  // namespace eng
