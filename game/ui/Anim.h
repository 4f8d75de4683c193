#pragma once
// Gives one interface element its tweens when it is first enabled: a scale pulse, a
// slide of its anchored position and a tint of its image, each either ping-ponging
// without end or played once after 0.1 s. All run on unscaled time. Enabling the element
// again later starts nothing new.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

namespace eng {
class TweenSystem;
}

class Anim : public eng::Component {
public:
    static constexpr float kOnceDelay = 0.1f;

    bool scale = false;
    bool scaleLoop = true;
    float scaleTo = 0;  // factor of the scale the element has when the tween starts
    float scaleTime = 0.5f;
    eng::Ease scaleEaseType = eng::Ease::InOutSine;

    bool move = false;
    bool moveLoop = false;
    bool moveFrom = true;  // true: slide in from moveVector3; false: slide out to it
    eng::Vec3 moveVector3{0};  // anchored-position units; z is ignored
    float moveTime = 0.5f;
    eng::Ease moveEaseType = eng::Ease::InOutSine;

    bool color = false;
    bool colorLoop = true;
    bool colorFrom = false;  // true: tint from colorSet to the image's colour; false: to colorSet
    eng::Color colorSet{1, 1, 1, 1};
    float colorTime = 0.5f;
    eng::Ease colorEaseType = eng::Ease::InOutSine;

    // Set once the tweens have been started.
    bool startAnim() const { return startAnim_; }

    void OnEnable() override;

private:
    void StartScale(eng::TweenSystem& tweens);
    void StartMove(eng::TweenSystem& tweens);
    void StartColor(eng::TweenSystem& tweens);

    bool startAnim_ = false;
};
