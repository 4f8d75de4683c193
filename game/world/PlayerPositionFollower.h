#pragma once
// Stands where the player's truck is; its rotation is left alone.
#include "engine/core/Component.h"

class PlayerPositionFollower : public eng::Component {
public:
    eng::Ref<eng::Object> myTransform;  // its own object
    eng::Ref<eng::Object> pTransform;   // the player truck

    void OnStart() override;
    void OnUpdate() override;
};
