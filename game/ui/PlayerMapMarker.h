#pragma once
// The truck's own arrow on the map views. It stands free in the world and follows the
// truck's position and heading (never its tilt); its first child is the arrow, whose
// size the map sets for the minimap or the full map.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class PlayerMapMarker : public eng::Component {
public:
    static constexpr float kMiniMapScale = 100;

    eng::Ref<eng::Object> myTransform;
    eng::Ref<eng::Object> playerTransform;
    eng::Vec3 a{0};  // the Euler angles last applied: (0, truck heading, 0)

    // Uniform scale of the arrow (the first child).
    void SetScale(float scale);

    void OnCreate() override;
    void OnUpdate() override;
};
