#include "engine/tween/Ease.h"

#include "engine/math/Math.h"

#include <cmath>

namespace eng {

float ApplyEase(Ease ease, float t) {
    // The ends are exact whatever rounding the curves have.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    constexpr float kPi = math::kPi;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            const float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::Spring:
            // A sine whose frequency rises while its amplitude decays, over a rising base.
            return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
    }
    return t;
}

}  // namespace eng
