/*
 * Gives the interface components their registered names, fields and operations that take JSON
 * arguments. Each field pairs a string with a member pointer, so renaming a member leaves its
 * registered name as it was. Operations go through the component's own methods, so the input
 * checks, clamping and handlers there still apply. Events and private state such as held_ are not
 * registered.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchPad.h"

namespace eng {

void RegisterUiTypes() {
    RegisterComponent<RectTransform>("RectTransform", [](TypeBuilder<RectTransform>& f) {
        f.Field("anchorMin", &RectTransform::anchorMin);
        f.Field("anchorMax", &RectTransform::anchorMax);
        f.Field("pivot", &RectTransform::pivot);
        f.Field("anchoredPosition", &RectTransform::anchoredPosition);
        f.Field("fitMargin", &RectTransform::fitMargin);
        f.Field("sizeDelta", &RectTransform::sizeDelta);
    });
    RegisterComponent<CanvasGroup>("CanvasGroup", [](TypeBuilder<CanvasGroup>& f) {
        f.Field("alpha", &CanvasGroup::alpha);
        f.Field("interactable", &CanvasGroup::interactable);
        f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    });
    RegisterComponent<Canvas>("Canvas", [](TypeBuilder<Canvas>& f) {
        f.Field("minUnits", &Canvas::minUnits);
        f.Field("worldSpace", &Canvas::worldSpace);
        f.Field("overWorld", &Canvas::overWorld);
        f.Field("sortingOrder", &Canvas::sortingOrder);
    });
    RegisterComponent<Text>("Text", [](TypeBuilder<Text>& f) {
        f.Field("text", &Text::text);
        f.Field("fontSize", &Text::fontSize);
        f.Field("color", &Text::color);
        // The names for this enum come from its EnumNames table in Text.h, which has to be
        // extended by hand along with the enum.
        f.Field("alignment", &Text::alignment);
        f.Field("wrap", &Text::wrap);
    });
    RegisterComponent<Image>("Image", [](TypeBuilder<Image>& f) {
        f.Field("color", &Image::color);
        f.Field("sprite", &Image::sprite);
        f.Field("fillAmount", &Image::fillAmount);
        f.Field("icon", &Image::icon);
        f.Field("iconColor", &Image::iconColor);
        f.Field("iconScale", &Image::iconScale);
        f.Field("iconShadow", &Image::iconShadow);
    });
    RegisterComponent<RawImage>("RawImage", [](TypeBuilder<RawImage>& f) { f.Field("texture", &RawImage::texture); });
    RegisterComponent<Button>("Button", [](TypeBuilder<Button>& f) {
        f.Field("interactable", &Button::interactable);
        f.Field("cancel", &Button::cancel);
        f.Field("dimWhenOff", &Button::dimWhenOff);
        // Arguments are ignored. The result is false when the button refused the press, in which
        // case no handler ran.
        f.Operation("Press", [](Button& b, const Json&) { return Json(b.Press()); });
    });
    RegisterComponent<Slider>("Slider", [](TypeBuilder<Slider>& f) {
        f.Field("minValue", &Slider::minValue);
        f.Field("maxValue", &Slider::maxValue);
        // The member pointer leads past SetValue, so a write through it is neither clamped nor
        // announced to the handlers; OnCreate constrains the value once.
        f.Field("value", &Slider::value);
        f.Field("wholeNumbers", &Slider::wholeNumbers);
        f.Field("interactable", &Slider::interactable);
        f.Field("showHandle", &Slider::showHandle);
        f.Operation("SetValue", [](Slider& s, const Json& args) {
            // Takes a bare number or an array of one: 0.5 and [0.5] both set 0.5, while [1, 2]
            // stays an array and is rejected below.
            const Json& v = args.is_array() && args.size() == 1 ? args[0] : args;
            if (!v.is_number()) throw FieldError("SetValue expects a number, got " + args.dump());
            s.SetValue(v.get<float>());
            // Returns what was stored, which can differ from the request: 1.7 on a slider from 0
            // to 1 returns 1.
            return Json(s.value);
        });
    });
    RegisterComponent<PointerEvents>("PointerEvents", [](TypeBuilder<PointerEvents>& f) {
        // A pointer taken here stays held until PointerUp, so the two operations are called as a
        // pair.
        f.Operation("PointerDown", [](PointerEvents& p, const Json&) { return Json(p.PointerDown()); });
        f.Operation("PointerUp", [](PointerEvents& p, const Json&) { return Json(p.PointerUp()); });
    });
    RegisterComponent<TouchPad>("TouchPad", [](TypeBuilder<TouchPad>& f) { f.Field("axisScale", &TouchPad::axisScale); });
    RegisterComponent<SteeringWheel>("SteeringWheel", [](TypeBuilder<SteeringWheel>& f) {
        f.Field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle);
        f.Field("returnSpeed", &SteeringWheel::returnSpeed);
        // Unless the wheel is held, OnUpdate turns it back towards the centre at returnSpeed, so
        // the angle set here does not last.
        f.Operation("SetAngle", [](SteeringWheel& w, const Json& args) {
            const Json& v = args.is_array() && args.size() == 1 ? args[0] : args;
            if (!v.is_number()) throw FieldError("SetAngle expects a number, got " + args.dump());
            w.SetAngle(v.get<float>());
            // Returns the input value rather than degrees: with a maximum of 200, an angle of 100
            // returns 0.5, and 300 is clamped to 200 and returns 1.
            return Json(w.GetInput());
        });
    });
}

}  // namespace eng
