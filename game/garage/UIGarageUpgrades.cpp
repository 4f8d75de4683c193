/*
 * Moves a highlight between four tabs and redraws the panel to match. Arrows, tab taps and opening
 * the panel all go through BtnLR, which changes cU and then runs SetSelected, CheckCU and ColoRU
 * in turn. Because cU is static and OnDisable leaves it alone, the panel reopens on the tab last
 * shown. Widgets that are not set are skipped throughout.
 */
#include "game/garage/UIGarageUpgrades.h"

#include "game/MyLocalization/GameLocalization.h"
#include "game/garage/GarageSettings.h"
#include "game/state/GameSaver.h"
#include "game/ui/PanelFader.h"
#include "game/ui/UIClickSound.h"
#include "game/ui/UIWorld.h"

namespace {

// Gives null for an index outside the list as well as for an empty reference, so callers need one
// test.
template <class T>
T* At(const std::vector<eng::Ref<T>>& v, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)].get() : nullptr;
}

void SetText(const eng::Ref<eng::Text>& t, std::string s) {
    if (t) t->text = std::move(s);
}

void ShowObject(const eng::Ref<eng::Button>& b, bool on) {
    if (b) b->object()->SetActive(on);
}

}  // namespace

void UIGarageUpgrades::OnEnable() {
    gs = GarageSettings::garageSceneSettings;
    // A step of 0 keeps the tab and just redraws it with the fresh settings.
    BtnLR(0);
}

void UIGarageUpgrades::OnStart() {
    const eng::Ref<UIGarageUpgrades> self(this);
    if (btnL) btnL->onClick.Add([self] {
        if (!self) return;
        UIClickSound::Click();
        self->BtnLR(-1);
    });
    if (btnR) btnR->onClick.Add([self] {
        if (!self) return;
        UIClickSound::Click();
        self->BtnLR(1);
    });
    // A tab that is a button takes a tap straight to itself.
    for (int32_t i = 0; i < static_cast<int32_t>(imageList.size()); ++i) {
        eng::Image* tab = imageList[static_cast<size_t>(i)].get();
        eng::Button* b = tab ? tab->GetComponent<eng::Button>() : nullptr;
        if (!b) continue;
        b->onClick.Add([self, i] {
            if (!self || i == cU) return;
            UIClickSound::Click();
            // The distance to the tapped tab is passed as the step: from tab 1, a tap on tab 3
            // gives 2 and lands on 3.
            self->BtnLR(i - cU);
        });
    }
}

void UIGarageUpgrades::OnDisable() { TintAll(normalColor); }

// Stepping past either end jumps to the other: 3 + 1 becomes 0 and 0 - 1 becomes 3.
void UIGarageUpgrades::BtnLR(int32_t a) {
    cU += a;
    if (cU > kPaintTab) cU = 0;
    if (cU < 0) cU = kPaintTab;
    SetSelected(cU);
    CheckCU();
    ColoRU();
}

void UIGarageUpgrades::TintAll(const eng::Color& c) {
    for (auto& i : imageList)
        if (i) i->color = c;
    for (auto& i : sliderImageList)
        if (i) i->color = c;
    for (auto& t : textList)
        if (t) t->color = c;
}

void UIGarageUpgrades::SetSelected(int32_t a) {
    // Everything is reset first, so the previous tab needs no remembering.
    TintAll(normalColor);
    if (eng::Image* i = At(imageList, a)) i->color = selectedColor;
    // The paint tab has no bar image, so the bars stop at tab 2.
    if (a <= 2)
        if (eng::Image* i = At(sliderImageList, a)) i->color = selectedColor;
    if (eng::Text* t = At(textList, a)) t->color = selectedColor;
}

void UIGarageUpgrades::CheckCU() {
    for (const auto* b : {&btnU1, &btnU2, &btnU3})
        if (*b) (*b)->SetEnabled(false);
    // Every truck stands at level 3 of every upgrade: the top row is the one it has.
    SetText(btnU1Price, GameLocalization::GetCL(kBelowText));
    SetText(btnU2Price, GameLocalization::GetCL(kBelowText));
    SetText(btnU3Price, GameLocalization::GetCL(kNowText));
    const CStruct fallback;
    const CStruct* e = gs ? gs->Tab(cU) : nullptr;
    // Without settings for this tab the descriptions use the default ids of CStruct; fallback
    // lives on the stack and outlasts the pointer's use.
    if (!e) e = &fallback;
    SetText(btnU1Descr, GameLocalization::GetCL(e->uLevel1DescrId));
    SetText(btnU2Descr, GameLocalization::GetCL(e->uLevel2DescrId));
    SetText(btnU3Descr, GameLocalization::GetCL(e->uLevel3DescrId));
    SetText(playerMoneyLabel, UIWorld::FormatMoney(GameSaver::PlayerMoney()));
}

void UIGarageUpgrades::ColoRU() {
    const bool paint = cU == kPaintTab;
    // The rows share their space with the paint panel, so one is hidden whenever the other shows.
    for (const auto* b : {&btnU1, &btnU2, &btnU3}) ShowObject(*b, !paint);
    if (paint) {
        PanelFader::ShowPanel(panelColor.get());
    } else if (panelColor) {
        panelColor->SetActive(false);
    }
}
