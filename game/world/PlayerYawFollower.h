#pragma once
// Stands where the player's truck is, turned only by its heading (level whatever the
// truck's pitch and roll).
#include "engine/core/Component.h"

class PlayerYawFollower : public eng::Component {
public:
    eng::Ref<eng::Object> pTranfsorm;   // the player truck
    eng::Ref<eng::Object> myTranfsorm;  // its own object

    void OnStart() override;
    void OnUpdate() override;
};
