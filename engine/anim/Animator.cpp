/*
 * Plays one clip at a time from a list, chosen by an integer parameter that serves as the index.
 * Choosing a clip binds its tracks to the transforms they move, and each update advances the clip
 * time and writes the interpolated pose. SetInteger also records the current pose so that the new
 * clip can fade in from it. Bound tracks point into `clips`, so changing that list while a clip is
 * bound leaves them dangling.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace eng {

void AnimTrack::Describe(FieldTable<AnimTrack>& f) {
    f.Field("path", &AnimTrack::path);
    f.Field("times", &AnimTrack::times);
    f.Field("positions", &AnimTrack::positions);
    f.Field("rotations", &AnimTrack::rotations);
    f.Field("scales", &AnimTrack::scales);
}

void AnimClip::Describe(FieldTable<AnimClip>& f) {
    f.Field("name", &AnimClip::name);
    f.Field("length", &AnimClip::length);
    f.Field("loop", &AnimClip::loop);
    f.Field("tracks", &AnimClip::tracks);
}

namespace {

// Why a track cannot play, or empty.
std::string Fault(const AnimTrack& t) {
    if (t.times.empty()) return "no keys";
    // Equal neighbouring times pass; at such a time the lookup uses the later key.
    if (!std::is_sorted(t.times.begin(), t.times.end())) return "key times out of order";
    const size_t n = t.times.size();
    // An empty list means the track leaves that property alone. Otherwise there must be one value
    // per key, since Sample indexes without checking: 2 positions for 3 times are refused here.
    for (const auto* keys : {&t.positions, &t.rotations, &t.scales})
        if (!keys->empty() && keys->size() != n)
            return std::to_string(keys->size()) + " values for " + std::to_string(n) + " key times";
    return {};
}

// The keys around `t`: indices a, b and the blend between them.
struct Span {
    size_t a = 0, b = 0;
    float f = 0;
};

// Needs at least one key in ascending order, which Fault has checked. Before the first key the
// first value holds, and after the last one a clip that does not loop keeps the last.
Span Find(const AnimTrack& tr, const AnimClip& clip, float t) {
    const std::vector<float>& times = tr.times;
    const size_t last = times.size() - 1;
    if (t <= times.front()) return {0, 0, 0};
    if (t >= times[last]) {
        // A loop closes from its last key back to its first.
        const float gap = clip.length - times[last] + times.front();
        // For a clip of length 2 with keys at 0 and 1.5 the gap is 0.5, so t = 1.75 lies halfway
        // from the last key back to the first. A last key at the very end leaves no gap and holds
        // its value.
        if (clip.loop && last > 0 && gap > 0) return {last, 0, std::min((t - times[last]) / gap, 1.0f)};
        return {last, last, 0};
    }
    // Finds the first key after t. With keys at 0, 1 and 2, t = 1 gives b = 2 and a = 1, so the
    // blend starts at 0 exactly on the key.
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    const size_t b = static_cast<size_t>(it - times.begin());
    const size_t a = b - 1;
    const float span = times[b] - times[a];
    return {a, b, span > 0 ? (t - times[a]) / span : 0};
}

}  // namespace

void Animator::SetInteger(const std::string& name, int32_t value) {
    if (name != parameter) {
        LogWarning("animator on \"" + object()->Path() + "\" has no parameter \"" + name + "\" (only \"" +
                   parameter + "\")");
        return;
    }
    value_ = value;
    // A value outside the list, such as 7 with 3 clips, is remembered but plays nothing, and the
    // objects keep their last pose.
    const int32_t next = value >= 0 && value < static_cast<int32_t>(clips.size()) ? value : -1;
    // Setting the clip that already plays does not restart it.
    if (next == current_) return;
    current_ = next;
    time_ = 0;
    // The order matters: Capture walks the tracks Bind has just made, and must read the transforms
    // before Sample overwrites them.
    Bind();
    Capture();
    fade_ = crossFade;
    if (isActiveAndEnabled()) Sample();
}

// Returns the value as it was set, even if no clip matches it; any other name gives 0.
int32_t Animator::GetInteger(const std::string& name) const { return name == parameter ? value_ : 0; }

// A faulty track is skipped with a warning while the rest of the clip plays. Euler angles become
// quaternions once here, sparing that work on every sample.
void Animator::Bind() {
    tracks_.clear();
    if (current_ < 0) return;
    const AnimClip& clip = clips[static_cast<size_t>(current_)];
    for (const AnimTrack& t : clip.tracks) {
        Object* target = t.path.empty() ? object() : object()->FindChild(t.path);
        std::string why = target ? Fault(t) : "no child \"" + t.path + "\"";
        if (!why.empty()) {
            LogWarning("animator on \"" + object()->Path() + "\", clip \"" + clip.name + "\": track \"" + t.path +
                       "\" skipped: " + why);
            continue;
        }
        Bound& b = tracks_.emplace_back(Bound{&target->transform(), &t, {}});
        b.rotations.reserve(t.rotations.size());
        for (const Vec3& r : t.rotations) b.rotations.push_back(math::Euler(r));
    }
}

// Keeps one pose per bound track in the same order, so Sample can match them by index.
void Animator::Capture() {
    from_.clear();
    for (const Bound& b : tracks_)
        from_.push_back({b.target, b.target->localPosition(), b.target->localScale(), b.target->localRotation()});
}

// Applies the remembered value only when no clip is selected, and records no pose to fade from.
void Animator::Select() {
    if (current_ >= 0) return;
    current_ = value_ >= 0 && value_ < static_cast<int32_t>(clips.size()) ? value_ : -1;
    Bind();
    Sample();
}

void Animator::OnUpdate() {
    if (current_ < 0) return;
    const AnimClip& clip = clips[static_cast<size_t>(current_)];
    const float dt = world().time().deltaTime;
    time_ += dt * speed;
    // A clip without length stays at time 0, which also keeps fmod from dividing by zero.
    if (clip.length <= 0) {
        time_ = 0;
    } else if (clip.loop) {
        time_ = std::fmod(time_, clip.length);
        // fmod keeps the sign, so playing backwards can leave a negative time: -0.5 in a clip of
        // length 2 becomes 1.5.
        if (time_ < 0) time_ += clip.length;
    } else {
        time_ = std::clamp(time_, 0.0f, clip.length);
    }
    // Uses plain frame time, so a fade lasts crossFade seconds whatever the playback speed.
    fade_ = std::max(fade_ - dt, 0.0f);
    // Only the writing of the pose is skipped at a distance. Time and fade have already advanced,
    // so the object is at the right point of its clip when it comes near again. A cullDistance of
    // 0 turns this off.
    if (cullDistance > 0)
        if (const Camera* camera = Camera::Main(world())) {
            const Vec3 d = camera->transform().position() - transform().position();
            if (glm::dot(d, d) > cullDistance * cullDistance) return;
        }
    Sample();
}

void Animator::Sample() {
    if (current_ < 0) return;
    const AnimClip& clip = clips[static_cast<size_t>(current_)];
    // Weight of the new clip: with crossFade 0.3 and 0.1 s left it is 1 - 0.1 / 0.3, about 0.67.
    // Without a fade it is 1.
    const float blend = fade_ > 0 && crossFade > 0 ? 1 - fade_ / crossFade : 1;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const Bound& b = tracks_[i];
        const AnimTrack& t = *b.track;
        const Span s = Find(t, clip, time_);
        // The captured pose counts only if it belongs to the same transform; otherwise the track
        // applies at full weight.
        const Pose* from = blend < 1 && i < from_.size() && from_[i].target == b.target ? &from_[i] : nullptr;
        if (!t.positions.empty()) {
            Vec3 p = glm::mix(t.positions[s.a], t.positions[s.b], s.f);
            if (from) p = glm::mix(from->position, p, blend);
            b.target->SetLocalPosition(p);
        }
        if (!t.rotations.empty()) {
            Quat q = glm::slerp(b.rotations[s.a], b.rotations[s.b], s.f);
            if (from) q = glm::slerp(from->rotation, q, blend);
            b.target->SetLocalRotation(q);
        }
        if (!t.scales.empty()) {
            Vec3 sc = glm::mix(t.scales[s.a], t.scales[s.b], s.f);
            if (from) sc = glm::mix(from->scale, sc, blend);
            b.target->SetLocalScale(sc);
        }
    }
}

void RegisterAnimTypes() {
    RegisterComponent<Animator>("Animator", [](TypeBuilder<Animator>& f) {
        f.Field("clips", &Animator::clips);
        f.Field("parameter", &Animator::parameter);
        f.Field("crossFade", &Animator::crossFade);
        f.Field("speed", &Animator::speed);
        f.Field("cullDistance", &Animator::cullDistance);
        f.Operation("SetInteger", [](Animator& a, const Json& args) {
            // A malformed call throws, while a well-formed one with an unknown parameter name only
            // logs a warning in SetInteger.
            if (!args.is_array() || args.size() != 2 || !args[0].is_string() || !args[1].is_number_integer())
                throw FieldError("Animator.SetInteger takes a parameter name and an integer, got " + args.dump());
            a.SetInteger(args[0].get<std::string>(), args[1].get<int32_t>());
            return Json();
        });
        f.Operation("clip", [](Animator& a, const Json&) { return Json(a.clip()); });
        f.Operation("clipTime", [](Animator& a, const Json&) { return Json(a.clipTime()); });
    });
}

}  // namespace eng
