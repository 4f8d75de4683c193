#pragma once
// The small HUD that rides behind the truck's cab: speed, fuel and health readouts and the
// mission gauges. It follows its anchor with a smoothed height and the truck's heading.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class CarHud : public eng::Component {
public:
    static constexpr float kRotationDamping = 1.5f;
    static constexpr float kHeightDamping = 3;
    static constexpr float kBehindAnchor = 0.1f;

    static inline eng::Ref<CarHud> carUI;

    eng::Ref<eng::Text> textSpeed;
    eng::Ref<eng::Text> textfuel;
    eng::Ref<eng::Text> textHp;
    eng::Ref<eng::Text> textCargo;
    eng::Ref<eng::Text> textHealth;
    eng::Ref<eng::Text> textTime;
    eng::Ref<eng::Object> panelCargo;
    eng::Ref<eng::Object> panelHealth;
    eng::Ref<eng::Object> panelTime;

    // The moved object: the parent of the one carrying this component.
    eng::Transform* goTransform = nullptr;
    eng::Ref<eng::Object> targetTransform;  // the anchor on the truck

    // Starts following `target` (the truck's HUD anchor), placing the HUD there at once.
    void SetTarget(eng::Transform* target);

    void OnCreate() override;
    // After the frame, once the truck has moved.
    void OnLateUpdate() override;

private:
    bool setTarget_ = false;
};
