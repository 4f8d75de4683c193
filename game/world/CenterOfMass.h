#pragma once
// Moves its rigid body's centre of mass to `com` (body coordinates) at start.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class CenterOfMass : public eng::Component {
public:
    eng::Vec3 com{0};

    void OnStart() override;
};
