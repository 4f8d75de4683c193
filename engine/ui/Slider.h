#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Event.h"

namespace eng {

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    bool showHandle = true;  // off: a plain bar that fills to the value (gauges, stats)
    Event<float> onValueChanged;

    // Clamps to [minValue, maxValue] (rounded with wholeNumbers) and, when the value
    // changes, runs the handlers with the new value. Code may set values whatever
    // `interactable` says.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value = Constrain(v); }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;

    // Content may author a value outside the range.
    void OnCreate() override { value = Constrain(value); }

private:
    float Constrain(float v) const;
};

}  // namespace eng
