#pragma once
// The world camera's four views, one step on each press of the camera button: chase,
// orbit, driver's seat, front bumper. The two seat views ride on mounts the player truck
// hands over when it is created; the other two move the free camera every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

class ChaseCamera;
class FreeOrbitCamera;

class CameraModeSwitch : public eng::Component {
public:
    enum View : int32_t { kChase = 0, kOrbit = 1, kDriverSeat = 2, kBumper = 3, kViewCount = 4 };
    // The driver's seat sees through a cab whose roof is a hand's width above the eyes:
    // it draws from closer than the free views do, with a field of view of its own.
    static constexpr float kSeatNearPlane = 0.08f;
    static constexpr float kSeatFieldOfView = 58;

    int32_t cState = kChase;
    eng::Ref<eng::Object> mainCameraTransform;
    eng::Ref<ChaseCamera> chaseCamera;
    eng::Ref<FreeOrbitCamera> orbitCamera;
    eng::Ref<eng::Object> myTouchPad;
    eng::Ref<eng::Object> rulCameraTransform;
    eng::Ref<eng::Object> bumperCameraTransform;

    void ChangeState();

    void OnStart() override;

private:
    void Mount(const eng::Ref<eng::Object>& mount);
    void SetLens(bool seat);

    float freeNearPlane_ = -1;  // the camera's own near plane, kept while in the seat
};
