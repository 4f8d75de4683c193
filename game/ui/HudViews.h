#pragma once
// What the world's screen shows beyond the fixed texts of its panels and HUD:
//   FaceCamera     turns the truck's HUD panel toward the camera, so it reads from every view
//   CameraHud      the camera's view name for a moment after each switch, and the truck's
//                  readouts as a screen strip in the views where its own HUD is out of sight
//   PanelDetails   the briefing's time limit, distance and cargo count, the failed panel's
//                  reason, and the boosts already chosen
//   ControlsHint   on a desktop, the keys (or gamepad buttons) that drive, for a few seconds
//                  the first time a drive starts in a run
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Key.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

class CameraModeSwitch;

class FaceCamera : public eng::Component {
public:
    void OnLateUpdate() override;
};

class CameraHud : public eng::Component {
public:
    static constexpr int32_t kViewNameText = 300;  // + the view: chase, orbit, driver's seat, bumper
    static constexpr float kViewNameSeconds = 1.6f;
    static constexpr float kFadeSeconds = 0.3f;

    eng::Ref<eng::Object> viewName;  // with a CanvasGroup
    eng::Ref<eng::Text> viewNameText;
    eng::Ref<eng::Object> strip;
    eng::Ref<eng::Text> stripSpeed, stripFuel, stripHp, stripTime, stripCargo, stripHealth;
    eng::Ref<eng::Object> stripTimeItem, stripCargoItem, stripHealthItem;
    static constexpr float kStripPad = 18, kStripGap = 12;
    static constexpr float kViewNameGap = 10;  // between the strip and the name below it

    void OnStart() override;
    void OnLateUpdate() override;
    // Whether the view shows the truck from outside (its own HUD in sight).
    static bool ShowsTruckHud(int32_t view) { return view == 0 || view == 1; }

private:
    void LayOutStrip();
    // The view name sits where the scene put it (under the top row), or with the strip in
    // view centred under the strip, clear of the hints at the screen's sides.
    void PlaceViewName(bool belowStrip);

    eng::Ref<CameraModeSwitch> cameras_;
    eng::Vec2 viewNameAnchor_{0}, viewNameHome_{0};
    int32_t lastView_ = -1;
    float nameLeft_ = 0;  // seconds of real time the name still shows
};

class PanelDetails : public eng::Component {
public:
    static constexpr int32_t kKilometres = 307, kMetres = 308;
    static constexpr int32_t kFailText = 310;  // + the reason - 1: time, cargo destroyed, bomb, cargo lost

    eng::Ref<eng::Object> briefingTime;  // shown for timed missions only
    eng::Ref<eng::Text> briefingTimeText, briefingDistanceText, briefingCargoText;
    eng::Ref<eng::Text> failedText;
    eng::Ref<eng::Image> failedIcon;
    std::vector<eng::Ref<eng::Object>> chosenMarks;  // each on a boost button, shown once it is taken

    void OnUpdate() override;
    // "850 m", "1.2 km" in the current language.
    static std::string Distance(float metres);
};

class ControlsHint : public eng::Component {
public:
    static constexpr float kSeconds = 7;

    eng::Ref<eng::Object> panel;
    eng::Ref<eng::Text> keysText;     // right-aligned column
    eng::Ref<eng::Text> actionsText;  // left-aligned column

    void OnLateUpdate() override;
    // Shown once per run of the game.
    static inline bool shown = false;

    // How a key or button is written for players ("↑", "Space" in the language, "LB");
    // "" for the phone's back key.
    static std::string KeyLabel(eng::Key k);
    static std::string ButtonLabel(eng::ControllerButton b);

private:
    float left_ = -1;  // seconds of real time left; -1 before it shows
};
