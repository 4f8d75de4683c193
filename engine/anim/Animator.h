#pragma once
// A small animation player: clips of keyframed child transforms, one clip playing at a
// time, chosen by an integer parameter (the clip's index in `clips`). A change of clip
// blends from the pose of the moment over `crossFade` seconds. Runs on game time, so a
// paused world holds its poses.
//
// A track names a child by its path below the animator's object ("" is the object
// itself) and keys any of position, rotation (Euler degrees) and scale at `times`; a key
// list left empty leaves that part of the transform alone. Between keys the values are
// interpolated linearly (rotations along the shortest arc); past the last key of a
// looping clip they blend back to the first, so a loop of length L whose last key is
// before L closes smoothly.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace eng {

struct AnimTrack {
    std::string path;
    std::vector<float> times;
    std::vector<Vec3> positions;
    std::vector<Vec3> rotations;  // Euler degrees
    std::vector<Vec3> scales;

    static void Describe(FieldTable<AnimTrack>& f);
};

struct AnimClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = true;
    std::vector<AnimTrack> tracks;

    static void Describe(FieldTable<AnimClip>& f);
};

class Animator : public Component {
public:
    std::vector<AnimClip> clips;
    std::string parameter = "a";  // the integer parameter that picks the clip
    float crossFade = 0.25f;      // seconds
    float speed = 1;
    // Farther than this from the main camera the clip's time runs on but nothing is posed
    // (0: always posed).
    float cullDistance = 0;

    // Only `parameter` is known; other names are refused with a warning. A value that
    // is no clip's index stops the clips where they are.
    void SetInteger(const std::string& name, int32_t value);
    int32_t GetInteger(const std::string& name) const;
    // The playing clip's index, or -1, and its time in seconds.
    int32_t clip() const { return current_; }
    float clipTime() const { return time_; }
    // Poses the objects for the current clip and time at once.
    void Sample();

    // Clips given in code after the component was enabled are picked up at its start.
    void OnEnable() override { Select(); }
    void OnStart() override { Select(); }
    void OnUpdate() override;

private:
    struct Bound {
        Transform* target = nullptr;
        const AnimTrack* track = nullptr;
        std::vector<Quat> rotations;  // the track's keys as quaternions, made once
    };
    struct Pose {
        Transform* target = nullptr;
        Vec3 position{0}, scale{1};
        Quat rotation{1, 0, 0, 0};
    };
    void Select();  // the clip of the parameter's value, when none plays
    void Bind();
    void Capture();

    int32_t value_ = 0;
    int32_t current_ = -1;
    float time_ = 0;
    float fade_ = 0;  // seconds of cross-fade left
    std::vector<Bound> tracks_;
    std::vector<Pose> from_;  // the pose the fade starts from
};

void RegisterAnimTypes();

}  // namespace eng
