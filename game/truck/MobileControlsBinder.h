/*
 * Holds references to the on-screen controls and publishes itself through a static reference when
 * created, so that other components can look it up from their OnStart.
 */
#pragma once
// The scene's registry of the on-screen driving controls.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class MobileControlsBinder : public eng::Component {
public:
    // Set in OnCreate; the instance created last replaces an earlier one.
    static inline eng::Ref<MobileControlsBinder> mobileButtons;

    eng::Ref<eng::Object> gasButton;
    eng::Ref<eng::Object> brakeButton;
    eng::Ref<eng::Object> leftButton;
    eng::Ref<eng::Object> rightButton;
    eng::Ref<eng::Object> steeringWheel;
    eng::Ref<eng::Object> handbrakeButton;
    eng::Ref<eng::Object> touchPad;

    void OnCreate() override { mobileButtons = this; }
};
