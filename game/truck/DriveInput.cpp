/*
 * Reads the on-screen controls or the device's tilt and writes the driving values that other code
 * shares. OnStart looks up the controls for the saved mode and hides the steering buttons when
 * another mode is chosen; OnUpdate combines them each frame. A missing control counts as zero
 * input.
 */
#include "game/truck/DriveInput.h"

#include "engine/math/Math.h"
#include "engine/services/Services.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SteeringWheel.h"
#include "game/state/GameSaver.h"
#include "game/state/MoreSettings.h"
#include "game/truck/MobileControlsBinder.h"

namespace {
HoldInput* HoldOn(const eng::Ref<eng::Object>& o) { return o ? o->GetComponent<HoldInput>() : nullptr; }
float InputOf(const eng::Ref<HoldInput>& hold) { return hold ? hold->input : 0.0f; }
void Hide(const eng::Ref<eng::Object>& o) {
    if (o) o->SetActive(false);
}
}  // namespace

void DriveInput::OnStart() {
    carController = GameSaver::CControls();
    if (MobileControlsBinder* b = MobileControlsBinder::mobileButtons.get()) {
        eng::CanvasGroup* group = b->GetComponent<eng::CanvasGroup>();
        // The opacity setting needs a group to act on, so one is added if the controls lack it.
        if (!group) group = b->object()->AddComponent<eng::CanvasGroup>();
        group->alpha = static_cast<float>(MoreSettings::ControlsAlpha()) / 100.0f;
        w = HoldOn(b->gasButton);
        s = HoldOn(b->brakeButton);
        stop = HoldOn(b->handbrakeButton);
        if (carController == 0) {
            a = HoldOn(b->leftButton);
            d = HoldOn(b->rightButton);
        } else {
            // The wheel is switched on in mode 1 alone, but both modes 1 and 2 hide the left and
            // right buttons below.
            if (carController == 1 && b->steeringWheel) {
                b->steeringWheel->SetActive(true);
                steeringWheel = b->steeringWheel->GetComponent<eng::SteeringWheel>();
            }
            Hide(b->leftButton);
            Hide(b->rightButton);
        }
    }
    // The flag is static and outlives this component, so each start sets it afresh.
    enableInput = true;
}

void DriveInput::OnUpdate() {
    using eng::math::Clamp;
    if (!enableInput) {
        x = 0;
        y = 0;
        return;
    }
    // Left and right held fully together cancel to 0. Tilt is doubled, so a reading of 0.5 already
    // gives full lock.
    if (carController == 0)
        x = Clamp(InputOf(d) - InputOf(a), -1, 1);
    else if (carController == 1)
        x = Clamp(steeringWheel ? steeringWheel->GetInput() : 0.0f, -1, 1);
    else if (carController == 2)
        x = Clamp(2 * eng::Services::device().acceleration().x, -1, 1);
    // Gas and brake share one axis: gas at 0.5 against brake at 1 gives -0.5.
    y = Clamp(InputOf(w) - InputOf(s), -1, 1);
    h = Clamp(InputOf(stop), 0, 1);
}
