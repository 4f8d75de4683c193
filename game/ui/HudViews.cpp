/*
 * Keeps the world's screen in step with the game by polling: each frame the components read the
 * camera, the truck's readouts, the current mission or the input router and copy what they find
 * into texts and objects. A missing source skips its part until a later frame finds it. The timers
 * run on unscaled time, so slowing the game does not stretch them. Texts come from
 * GameLocalization by number, often a base id plus an index, so the order of those ids matters.
 */
#include "game/ui/HudViews.h"

#include "engine/core/World.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/services/Services.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/missions/Mission.h"
#include "game/missions/MyGameManager.h"
#include "game/truck/CameraModeSwitch.h"
#include "game/truck/MobileControlsBinder.h"
#include "game/ui/CarHud.h"
#include "game/ui/PanelFader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A missing end is skipped, and an equal string is not assigned again, since this runs on each
// frame the strip shows.
void SetText(const eng::Ref<eng::Text>& to, const eng::Ref<eng::Text>& from) {
    if (to && from && to->text != from->text) to->text = from->text;
}

void SetActive(const eng::Ref<eng::Object>& o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

// Minutes are not padded but seconds are: 125 gives "2:05", and a negative time reads "0:00".
std::string Clock(int32_t seconds) {
    if (seconds < 0) seconds = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}

}  // namespace

// ---------------------------------------------------------------- FaceCamera

void FaceCamera::OnLateUpdate() {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Vec3 away = transform().position() - cam->transform().position();
    // With the camera at the panel's own position there is no direction to normalize, so the last
    // rotation stays.
    if (glm::length(away) < 1e-3f) return;
    // The panel's face looks back along its -z: turned so the camera sees it face on.
    transform().SetRotation(eng::math::LookRotation(glm::normalize(away)));
}

// ---------------------------------------------------------------- CameraHud

void CameraHud::OnStart() {
    cameras_ = world().FindObjectOfType<CameraModeSwitch>();
    if (auto* rt = viewName ? viewName->GetComponent<eng::RectTransform>() : nullptr) {
        // Taken before PlaceViewName first overwrites both values. Only anchorMin is kept and
        // later written to both anchors, so the home placement is a single-point anchor.
        viewNameAnchor_ = rt->anchorMin;
        viewNameHome_ = rt->anchoredPosition;
    }
}

void CameraHud::OnLateUpdate() {
    if (!cameras_) cameras_ = world().FindObjectOfType<CameraModeSwitch>();
    const int32_t view = cameras_ ? cameras_->cState : 0;
    const float dt = world().time().unscaledDeltaTime;
    if (view != lastView_) {
        // Not at the scene's start: the name answers a press of the camera button.
        if (lastView_ >= 0 && viewNameText) {
            viewNameText->text = GameLocalization::GetCL(kViewNameText + view);
            nameLeft_ = kViewNameSeconds;
        }
        lastView_ = view;
    } else if (nameLeft_ > 0) {
        // The countdown skips the frame of a switch, so the name gets its full time; another
        // switch restarts it.
        nameLeft_ = std::max(0.0f, nameLeft_ - dt);
    }
    SetActive(viewName, nameLeft_ > 0);
    // Opaque until the last 0.3 seconds, then fading with the time left: 0.15 seconds gives alpha
    // 0.5.
    if (viewName && nameLeft_ > 0)
        if (auto* g = viewName->GetComponent<eng::CanvasGroup>()) g->alpha = std::min(1.0f, nameLeft_ / kFadeSeconds);

    const CarHud* hud = CarHud::carUI.get();
    const bool inside = hud && !ShowsTruckHud(view);
    SetActive(strip, inside);
    if (inside) {
        SetText(stripSpeed, hud->textSpeed);
        SetText(stripFuel, hud->textfuel);
        SetText(stripHp, hud->textHp);
        SetText(stripTime, hud->textTime);
        SetText(stripCargo, hud->textCargo);
        SetText(stripHealth, hud->textHealth);
        SetActive(stripTimeItem, hud->panelTime && hud->panelTime->activeSelf());
        SetActive(stripCargoItem, hud->panelCargo && hud->panelCargo->activeSelf());
        SetActive(stripHealthItem, hud->panelHealth && hud->panelHealth->activeSelf());
        // Runs after the three toggles above, because the layout skips inactive items.
        LayOutStrip();
    }
    PlaceViewName(inside);
}

// Items keep the order of the strip's children, and hidden ones leave no hole. Two items 100 and
// 80 wide land at x 18 and 130; x ends at 222, and trading the last gap for the right pad makes
// the strip 228 wide.
void CameraHud::LayOutStrip() {
    auto* stripRt = strip ? strip->GetComponent<eng::RectTransform>() : nullptr;
    if (!stripRt) return;
    // The figures shown, side by side from the left, and the strip around them (the canvas
    // is never narrower than the reference width, so one row fits left of the minimap).
    float x = kStripPad;
    for (eng::Object* item : strip->children()) {
        auto* rt = item->GetComponent<eng::RectTransform>();
        if (!rt || !item->activeSelf()) continue;
        rt->anchoredPosition.x = x;
        x += rt->sizeDelta.x + kStripGap;
    }
    stripRt->sizeDelta.x = x - kStripGap + kStripPad;
}

void CameraHud::PlaceViewName(bool belowStrip) {
    auto* rt = viewName ? viewName->GetComponent<eng::RectTransform>() : nullptr;
    if (!rt) return;
    const auto* s = belowStrip && strip ? strip->GetComponent<eng::RectTransform>() : nullptr;
    rt->anchorMin = rt->anchorMax = s ? eng::Vec2(0.5f, 1) : viewNameAnchor_;
    // With the strip at y -20 and 60 high, the name goes to -20 - 60 - 10 = -90.
    rt->anchoredPosition = s ? eng::Vec2(0, s->anchoredPosition.y - s->sizeDelta.y - kViewNameGap) : viewNameHome_;
}

// ---------------------------------------------------------------- PanelDetails

std::string PanelDetails::Distance(float metres) {
    // Below 1000 the figure is rounded to tens, so 847 gives 850; from there on it is kilometres
    // with one decimal, 1234 giving 1.2. The same unrounded test picks the unit, so figure and
    // unit agree.
    char buf[32];
    if (metres < 1000)
        std::snprintf(buf, sizeof buf, "%d ", static_cast<int>(std::lround(metres / 10) * 10));
    else
        std::snprintf(buf, sizeof buf, "%.1f ", metres / 1000);
    return buf + GameLocalization::GetCL(metres < 1000 ? kMetres : kKilometres);
}

void PanelDetails::OnUpdate() {
    if (const Mission* m = Mission::cMission.get()) {
        const bool timed = mission_rules::HasCountdown(m->missionType);
        SetActive(briefingTime, timed);
        // Without the clock the other two figures close up around the middle.
        if (eng::Object* row = briefingTime ? briefingTime->parent() : nullptr)
            if (auto* rt = row->GetComponent<eng::RectTransform>()) rt->anchoredPosition.x = timed ? 0.0f : -110.0f;
        // The limit as the briefing gives it; the countdown starts with the drive.
        if (briefingTimeText && !m->activeM && !m->doneMission) briefingTimeText->text = Clock(m->missionTime);
        if (briefingDistanceText && m->destinationPoint)
            briefingDistanceText->text =
                Distance(glm::distance(m->transform().position(), m->destinationPoint->transform().position()));
        if (briefingCargoText) {
            const MyGameManager* gm = MyGameManager::myGameManager.get();
            const eng::Object* load = gm ? gm->CargoLoad(m->cargoType) : nullptr;
            // A positive startCargoItemCount wins; otherwise the children of the load object for
            // this cargo type are counted, or 0 without a load.
            const size_t items = m->startCargoItemCount > 0 ? static_cast<size_t>(m->startCargoItemCount)
                                 : load                     ? load->children().size()
                                                            : 0;
            briefingCargoText->text = std::to_string(items);
        }
        if (m->failReason != FailReason::None) {
            const auto why = static_cast<int32_t>(m->failReason);
            // Ordered by FailReason's values from 1 up, as are the texts from kFailText: value 3
            // gives text 312 and the icon "bomb". A new reason needs an entry in both, or the
            // index runs past the array.
            static constexpr const char* kIcons[] = {"timer", "cargo_health", "bomb", "cargo"};
            if (failedText) failedText->text = GameLocalization::GetCL(kFailText + why - 1);
            if (failedIcon) failedIcon->icon = kIcons[why - 1];
        }
    }
    for (const auto& mark : chosenMarks) {
        const eng::Object* boost = mark ? mark->parent() : nullptr;
        const auto* button = boost ? boost->GetComponent<eng::Button>() : nullptr;
        // A disabled button on the mark's parent is what counts as taken; without a button the
        // mark stays hidden.
        SetActive(mark, button && !button->enabled());
    }
}

// ---------------------------------------------------------------- ControlsHint

namespace {

constexpr int32_t kActionText = 320;  // gas, brake, steer, handbrake, camera, lights, map, pause
constexpr int32_t kLeftStick = 328, kSpace = 329;

// Empty names are dropped without leaving a separator, so "Esc" and "" give just "Esc".
std::string Join(const std::vector<std::string>& parts) {
    std::string s;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!s.empty()) s += " / ";
        s += p;
    }
    return s;
}

// One line per action, keys or buttons on the left, what they do on the right.
void Describe(const eng::KeyMap& map, bool gamepad, std::string& keys, std::string& actions) {
    using A = eng::Action;
    struct Line {
        int32_t text;
        std::vector<A> actions;
        // When not empty, this replaces the action's own buttons on a gamepad; it is ignored for
        // keys.
        std::string padExtra;
    };
    const Line lines[] = {{kActionText + 0, {A::Gas}, "RT"},
                          {kActionText + 1, {A::Brake}, "LT"},
                          {kActionText + 2, {A::Left, A::Right}, GameLocalization::GetCL(kLeftStick)},
                          {kActionText + 3, {A::Handbrake}, ""},
                          {kActionText + 4, {A::Camera}, ""},
                          {kActionText + 5, {A::Light}, ""},
                          {kActionText + 6, {A::Map}, ""},
                          {kActionText + 7, {A::Back}, ""}};
    keys.clear();
    actions.clear();
    for (const Line& l : lines) {
        std::vector<std::string> names;
        // A gamepad's trigger or stick is the way to drive; its buttons for the same would crowd the line.
        if (gamepad && !l.padExtra.empty()) names.push_back(l.padExtra);
        if (names.empty())
            for (A a : l.actions) {
                if (gamepad)
                    for (eng::ControllerButton b : map.Buttons(a)) names.push_back(ControlsHint::ButtonLabel(b));
                else
                    for (eng::Key k : map.Keys(a)) names.push_back(ControlsHint::KeyLabel(k));
            }
        const std::string joined = Join(names);
        // An action with nothing to press is left out of both columns; skipping it in only one
        // would shift the rows against each other.
        if (joined.empty()) continue;
        keys += (keys.empty() ? "" : "\n") + joined;
        actions += (actions.empty() ? "" : "\n") + GameLocalization::GetCL(l.text);
    }
}

}  // namespace

std::string ControlsHint::KeyLabel(eng::Key k) {
    switch (k) {
        case eng::Key::Up: return "\u2191";
        case eng::Key::Down: return "\u2193";
        case eng::Key::Left: return "\u2190";
        case eng::Key::Right: return "\u2192";
        case eng::Key::Escape: return "Esc";
        case eng::Key::AcBack: return "";
        case eng::Key::Space: return GameLocalization::GetCL(kSpace);
        default: return eng::KeyName(k);
    }
}

// Buttons not listed here get an empty label, which Join leaves out.
std::string ControlsHint::ButtonLabel(eng::ControllerButton b) {
    using B = eng::ControllerButton;
    switch (b) {
        case B::A: return "A";
        case B::B: return "B";
        case B::X: return "X";
        case B::Y: return "Y";
        case B::Back: return "Back";
        case B::Start: return "Start";
        case B::LeftShoulder: return "LB";
        case B::RightShoulder: return "RB";
        case B::DpadUp: return "\u271A\u2191";
        case B::DpadDown: return "\u271A\u2193";
        case B::DpadLeft: return "\u271A\u2190";
        case B::DpadRight: return "\u271A\u2192";
        default: return "";
    }
}

// The sign of left_ is the state: negative while waiting for a drive, positive while the panel
// shows, 0 once finished. The static shown outlives the component, so a later instance stays
// waiting and never opens the panel again.
void ControlsHint::OnLateUpdate() {
    const eng::InputRouter* input = eng::InputRouter::Current();
    if (left_ < 0) {
        // The first drive of the run on a desktop (phones have the controls under their thumbs),
        // unless the on-screen wheel is chosen: it steers with the pointer, where the hint would stand.
        const Mission* m = Mission::cMission.get();
        const MobileControlsBinder* touch = MobileControlsBinder::mobileButtons.get();
        const bool wheel = touch && touch->steeringWheel && touch->steeringWheel->activeInHierarchy();
        // Apart from shown, which is final, a condition that fails is tested again next frame, so
        // the hint can still come later in the drive.
        if (shown || !input || eng::Services::device().IsMobile() || wheel || !m || !m->activeM ||
            world().time().timeScale < 0.5f)
            return;
        shown = true;
        left_ = kSeconds;
        PanelFader::ShowPanel(panel.get());
    }
    if (left_ == 0) return;
    left_ = std::max(0.0f, left_ - world().time().unscaledDeltaTime);
    // Rebuilt every frame while showing, so a gamepad first seen now replaces the key names at
    // once.
    if (input && keysText && actionsText) {
        std::string keys, actions;
        Describe(input->keyMap(), input->gamepadSeen(), keys, actions);
        if (keysText->text != keys) keysText->text = keys;
        if (actionsText->text != actions) actionsText->text = actions;
    }
    // std::max makes the end exactly 0, so this holds once; from the next frame the early return
    // above keeps the panel from being hidden again.
    if (left_ == 0) PanelFader::HidePanel(panel.get());
}
