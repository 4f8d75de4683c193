#pragma once
// Copies one object's world rotation onto this one every frame (the truck's steering
// wheel model follows the on-screen wheel).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SteeringWheelMirror : public eng::Component {
public:
    eng::Ref<eng::Object> wheelTransform;
    eng::Transform* goTransform = nullptr;

    void OnStart() override { goTransform = &transform(); }
    void OnUpdate() override {
        if (goTransform && wheelTransform) goTransform->SetRotation(wheelTransform->transform().rotation());
    }
};
