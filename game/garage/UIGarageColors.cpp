/*
 * Previews paint colours on a truck model in the scene and stores the one the player applies. Each
 * opening takes the truck index from UIGarageUpgrades::cCar, finds that truck's model by name and
 * shows its saved colour. A tap runs SetColor, which changes the model, the marks and the apply
 * button but not the store; BuyColor then writes ccolor to GameSaver. OnDisable repaints from
 * GameSaver, so an unapplied colour vanishes and an applied one stays.
 */
#include "game/garage/UIGarageColors.h"

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/garage/CarPaint.h"
#include "game/garage/FindNamed.h"
#include "game/garage/GarageSettings.h"
#include "game/garage/UIGarageUpgrades.h"
#include "game/state/GameSaver.h"
#include "game/ui/UIClickSound.h"
#include "game/ui/UIWorld.h"

#include <charconv>
#include <string>

namespace {

// A button with fewer than two children has no mark; this gives null and the callers skip it.
eng::Object* Mark(const eng::Object* button) {
    const auto& kids = button->children();
    return kids.size() > UIGarageColors::kMarkChild ? kids[UIGarageColors::kMarkChild] : nullptr;
}

}  // namespace

void UIGarageColors::OnEnable() {
    if (!init) SetUp();
    ccar = UIGarageUpgrades::cCar;
    // Truck indices start at 0 and model names at 1: ccar 0 looks for "Car1". Without a model the
    // panel still works, just with no preview.
    eng::Object* model = FindNamed(world(), "Car" + std::to_string(ccar + 1));
    ccarColorScript = model ? model->GetComponent<CarPaint>() : nullptr;
    SetColor(GameSaver::GetCarColor(ccar));
}

void UIGarageColors::OnDisable() {
    if (ccarColorScript) ccarColorScript->SetColor(GameSaver::GetCarColor(ccar));
}

// Guarded by init in OnEnable, since a second pass would add every click handler again.
void UIGarageColors::SetUp() {
    const GarageSettings* gs = GarageSettings::garageSceneSettings.get();
    const eng::Ref<UIGarageColors> self(this);
    for (size_t i = 0; i < btnColorList.size(); ++i) {
        eng::Object* b = btnColorList[i].get();
        if (!b) continue;
        const Color32* c = gs ? gs->Paint(static_cast<int32_t>(i)) : nullptr;
        if (auto* image = b->GetComponent<eng::Image>(); image && c) image->color = c->ToColor();
        if (eng::Object* mark = Mark(b)) mark->SetActive(false);
        b->SetName(std::to_string(i));
        // The button's own name says which colour it is.
        if (auto* button = b->GetComponent<eng::Button>()) {
            button->onClick.Add([self, named = eng::Ref<eng::Object>(b)] {
                if (!self || !named) return;
                const std::string& s = named->name();
                int32_t n = 0;
                const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), n);
                // The whole name must be a number: "7" selects colour 7, while "7a" is ignored.
                if (err == std::errc() && end == s.data() + s.size()) self->SetColor(n);
            });
        }
    }
    if (btnUColor) btnUColor->onClick.Add([self] {
        if (!self) return;
        UIClickSound::Click();
        self->BuyColor();
    });
    init = true;
}

void UIGarageColors::SetColor(int32_t a) {
    ccolor = a;
    for (auto& b : btnColorList)
        if (b)
            if (eng::Object* mark = Mark(b.get())) mark->SetActive(false);
    // An index outside the list marks no button, yet it still becomes ccolor and goes to the
    // model.
    if (a >= 0 && static_cast<size_t>(a) < btnColorList.size() && btnColorList[static_cast<size_t>(a)])
        if (eng::Object* mark = Mark(btnColorList[static_cast<size_t>(a)].get())) mark->SetActive(true);
    if (ccarColorScript) ccarColorScript->SetColor(a);
    // The comparison is with the store, not the last tap, so going back to the truck's own colour
    // disables the apply button again.
    if (a == GameSaver::GetCarColor(ccar)) {
        if (btnUColor) btnUColor->SetEnabled(false);
        if (btnUColorPrice) btnUColorPrice->text = GameLocalization::GetCL(UIGarageUpgrades::kNowText);
    } else {
        if (btnUColorPrice) btnUColorPrice->text = UIWorld::FormatMoney(0);
        if (btnUColor) btnUColor->SetEnabled(true);
    }
}

void UIGarageColors::BuyColor() {
    eng::TweenSystem::Of(world()).PlayClip(buyA);
    GameSaver::SetCarColor(ccar, ccolor);
    if (playerMoneyLabel) playerMoneyLabel->text = UIWorld::FormatMoney(GameSaver::PlayerMoney());
    if (btnUColorPrice) btnUColorPrice->text = GameLocalization::GetCL(UIGarageUpgrades::kNowText);
    if (btnUColor) btnUColor->SetEnabled(false);
}
