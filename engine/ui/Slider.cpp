/*
 * SetValue stores the constrained value before the handlers run, and stays silent when it equals
 * the old one.
 */
#include "engine/ui/Slider.h"

#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Slider::Constrain(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN becomes the low end; left alone, it would never compare equal in SetValue.
    if (std::isnan(v)) v = lo;
    if (wholeNumbers) v = std::round(v);
    return math::Clamp(v, lo, hi);
}

void Slider::SetValue(float v) {
    const float next = Constrain(v);
    if (next == value) return;
    value = next;
    onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const { return math::InverseLerp(minValue, maxValue, value); }

}  // namespace eng
