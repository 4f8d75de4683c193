#pragma once
// One loose item of a cargo load. While it is on the truck it measures its distance to the
// truck's check point every 3 s of game time ("CheckCargo", first after 1 s); once it is
// more than 7 units away it is lost: logged, left where it lies in the world and reported
// to the current mission, once. Every physics step an upward speed above velocityYReduce
// is cut to a third, so items settle instead of bouncing out of the bed. With the cargo
// boost (Mission::attachCargo) the item rides fixed to the truck and is never lost.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RigidBody;
}

class Cargo : public eng::Component {
public:
    static constexpr float kLostDistance = 7;
    static constexpr float kFirstCheck = 1;
    static constexpr float kCheckPeriod = 3;

    eng::Transform* goTransform = nullptr;
    eng::Ref<eng::Object> cpTransform;  // the truck's cargoCP
    eng::Ref<eng::RigidBody> rigid;
    float velocityYReduce = 0;

    void CheckCargo();

    void OnEnable() override;
    void OnFixedUpdate() override;
};
