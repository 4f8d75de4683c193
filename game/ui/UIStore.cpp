/*
 * Hands out the boosts from three buttons that share one press handler. The first press is granted
 * at once and puts the video badge on the other buttons; later presses grant only from the
 * rewarded-video callback. Both paths disable the button of the boost they grant, and the callback
 * tests that state.
 */
#include "game/ui/UIStore.h"

#include "engine/core/Object.h"
#include "game/Ads/AdsManager.h"
#include "game/missions/Mission.h"
#include "game/truck/PlayerCar.h"
#include "game/ui/MyUIHelper.h"

namespace {

eng::Object* Badge(const eng::Button* b) {
    if (!b || b->object()->children().empty()) return nullptr;
    return b->object()->children().front();
}

}  // namespace

void UIStore::OnStart() {
    for (Boost b : {Boost::Cargo, Boost::Speed, Boost::Repair})
        if (eng::Button* btn = ButtonOf(b)) btn->onClick.Add([this, b] { Press(b); });
}

eng::Button* UIStore::ButtonOf(Boost b) const {
    switch (b) {
        case Boost::Cargo: return btnCargo.get();
        case Boost::Speed: return btnSpeed.get();
        case Boost::Repair: return btnRepair.get();
    }
    return nullptr;
}

void UIStore::Grant(Boost b) {
    switch (b) {
        case Boost::Cargo:
            if (Mission* m = Mission::cMission.get()) m->attachCargo = true;
            break;
        case Boost::Speed:
            if (PlayerCar* car = PlayerCar::playerCar.get()) car->AddSpeed();
            break;
        case Boost::Repair:
            if (PlayerCar* car = PlayerCar::playerCar.get()) car->RepairCar();
            break;
    }
}

void UIStore::Press(Boost b) {
    eng::Button* btn = ButtonOf(b);
    if (!setFirstUpgrade_) {
        Grant(b);
        for (Boost other : {Boost::Cargo, Boost::Speed, Boost::Repair}) {
            eng::Button* o = ButtonOf(other);
            // The pressed button is skipped because it is disabled just below and needs no price
            // badge.
            if (other == b || !o || !o->enabled()) continue;
            if (eng::Object* badge = Badge(o)) badge->SetActive(true);
        }
        setFirstUpgrade_ = true;
        if (btn) btn->SetEnabled(false);
        return;
    }
    // The callback may run after the scene has gone, so it holds references it can test instead of
    // plain pointers.
    eng::Ref<UIStore> self(this);
    eng::Ref<eng::Button> button(btn);
    AdsManager::ShowRewardedAd([self, button, b] {
        UIStore* store = self.get();
        eng::Button* pressed = button.get();
        if (!store || !pressed) return;  // the scene was left before the reward arrived
        if (!pressed->enabled()) return;  // already taken: a second video grants it once
        store->Grant(b);
        if (eng::Object* badge = Badge(pressed)) badge->SetActive(false);
        MyUIHelper::Fade(pressed->object(), kTakenAlpha);
        // Disabling the button is what marks the boost as taken: a later callback for it stops at
        // the enabled() test above.
        pressed->SetEnabled(false);
    });
}
