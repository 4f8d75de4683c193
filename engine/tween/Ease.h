#pragma once
// Easing curves: each maps the linear progress t of a tween pass to the eased progress,
// with f(0) = 0 and f(1) = 1. OutBack and Spring overshoot 1 before they settle.
#include "engine/core/TypeRegistry.h"

namespace eng {

enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, OutBack, Spring };

template <>
struct EnumNames<Ease> {
    static constexpr std::pair<const char*, Ease> values[] = {
        {"Linear", Ease::Linear},   {"InSine", Ease::InSine},   {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad},
        {"OutBack", Ease::OutBack}, {"Spring", Ease::Spring},
    };
};

// t outside [0, 1] is clamped.
float ApplyEase(Ease ease, float t);

}  // namespace eng
