/*
 * Steps one world camera through its views by enabling and disabling behaviours, reparenting the
 * camera object and swapping its lens. OnStart finds the camera, its two free-view behaviours and
 * the touch pad; after that each ChangeState call sets up the whole new view. Empty references are
 * skipped throughout.
 */
#include "game/truck/CameraModeSwitch.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/truck/ChaseCamera.h"
#include "game/truck/FreeOrbitCamera.h"
#include "game/truck/MobileControlsBinder.h"
#include "game/truck/PlayerCar.h"

namespace {

void Show(const eng::Ref<eng::Object>& o, bool active) {
    if (eng::Object* p = o.get()) p->SetActive(active);
}

template <class T>
void Enable(const eng::Ref<T>& c, bool enabled) {
    if (T* p = c.get()) p->SetEnabled(enabled);
}

void ShowDriver(bool shown) {
    if (PlayerCar* car = PlayerCar::playerCar.get()) Show(car->manModel, shown);
}

}  // namespace

void CameraModeSwitch::OnStart() {
    ChaseCamera* chase = ChaseCamera::instance.get();
    // Fallback for when the chase camera has not registered itself as the instance.
    if (!chase) chase = world().FindObjectOfType<ChaseCamera>(true);
    if (chase) {
        chaseCamera = chase;
        mainCameraTransform = chase->object();
        orbitCamera = chase->GetComponent<FreeOrbitCamera>();
    }
    if (MobileControlsBinder* controls = MobileControlsBinder::mobileButtons.get()) myTouchPad = controls->touchPad;
}

void CameraModeSwitch::Mount(const eng::Ref<eng::Object>& mount) {
    eng::Object* camera = mainCameraTransform.get();
    if (!camera) return;
    eng::Transform* parent = mount ? &mount->transform() : nullptr;
    // Free views leave the camera where it is; the chase or orbit behaviour takes it on.
    camera->transform().SetParent(parent, parent == nullptr);
    if (!parent) return;
    // A zero local pose puts the camera exactly on the mount, so it moves and turns with it.
    camera->transform().SetLocalPosition(eng::Vec3(0));
    camera->transform().SetLocalRotation(eng::math::Identity());
}

void CameraModeSwitch::SetLens(bool seat) {
    eng::Object* o = mainCameraTransform.get();
    eng::Camera* cam = o ? o->GetComponent<eng::Camera>() : nullptr;
    if (!cam) return;
    if (seat) {
        // A negative value means nothing is stored; the check stops a repeated seat call from
        // storing the seat's own near plane as the free one.
        if (freeNearPlane_ < 0) freeNearPlane_ = cam->nearClipPlane;
        cam->nearClipPlane = kSeatNearPlane;
        cam->fieldOfView = kSeatFieldOfView;
    } else if (freeNearPlane_ >= 0) {
        // Only the near plane is put back, as the chase camera writes the field of view itself in
        // its updates.
        cam->nearClipPlane = freeNearPlane_;
        freeNearPlane_ = -1;
    }
}

void CameraModeSwitch::ChangeState() {
    // Wraps after the bumper view: 3 + 1 reaches kViewCount, so the state returns to 0, chase.
    cState = cState + 1 >= kViewCount ? kChase : cState + 1;
    const bool free = cState == kChase || cState == kOrbit;
    Enable(chaseCamera, cState == kChase);
    Enable(orbitCamera, cState == kOrbit);
    Show(myTouchPad, free);
    SetLens(cState == kDriverSeat);
    switch (cState) {
        case kChase:
        case kOrbit:
            Mount(nullptr);
            ShowDriver(true);
            break;
        case kDriverSeat:
            Mount(rulCameraTransform);
            ShowDriver(false);
            break;
        case kBumper: Mount(bumperCameraTransform); break;
        default: break;
    }
}
