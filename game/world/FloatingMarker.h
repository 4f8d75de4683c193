#pragma once
// A marker that bobs its first child up and down (local height -1 to 1 and back, 1.5 s
// each way) and turns about the vertical to face the main camera.
#include "engine/core/Component.h"

class FloatingMarker : public eng::Component {
public:
    eng::Ref<eng::Object> goTransform;      // its own object
    eng::Ref<eng::Object> cameraTransform;  // the main camera

    void OnStart() override;
    void OnUpdate() override;
};
