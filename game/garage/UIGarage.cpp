/*
 * Runs the garage screen: choosing a truck, paying for repairs and moving between the main,
 * upgrade and no-money panels. OnStart finds the viewpoints, loads the saved truck index and wires
 * the buttons; after that the handlers drive everything. cCar is the shared state, and CheckCar
 * redraws the screen from it, so it has to follow each change of truck. Money, health and upgrades
 * live in GameSaver and are read afresh when needed.
 */
#include "game/garage/UIGarage.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/Ads/AdsManager.h"
#include "game/garage/FindNamed.h"
#include "game/garage/GarageSettings.h"
#include "game/garage/UIGarageUpgrades.h"
#include "game/garage/UpgradeBarSprites.h"
#include "game/state/AutoGraphics.h"
#include "game/state/GameSaver.h"
#include "game/state/LevelLoader.h"
#include "game/ui/PanelFader.h"
#include "game/ui/UIClickSound.h"
#include "game/ui/UIWorld.h"
#include "game/world/GarageSmoke.h"

#include <string>

namespace {

void SetActive(const eng::Ref<eng::Button>& b, bool on) {
    if (b) b->object()->SetActive(on);
}

// Adds a handler without replacing earlier ones, so wiring a button twice would make one press act
// twice.
void OnPress(const eng::Ref<eng::Button>& b, std::function<void()> fn) {
    if (b) b->onClick.Add(std::move(fn));
}

}  // namespace

void UIGarage::OnCreate() { AutoGraphics::SetGraphics(GameSaver::CShadows()); }

void UIGarage::OnStart() {
    if (eng::Camera* cam = eng::Camera::main()) cameraGO = cam->object();
    carList.clear();
    // The position in carList is the truck index. A viewpoint that is not found still takes a
    // place, as an empty reference, so the later trucks keep their numbers.
    for (int32_t i = 0; i < kTrucks; ++i) carList.emplace_back(FindNamed(world(), "p" + std::to_string(i)));
    ShowMoney();
    cCar = GameSaver::PlayerCCar();
    BtnInit();
    for (int32_t i = 0; i < kTrucks; ++i) GameSaver::SetPlayerCars(i);
    CheckCar();
    AutoGraphics::SetGraphics(GameSaver::CShadows());
}

void UIGarage::BtnInit() {
    // The handlers hold this reference instead of a raw `this`, so they can test whether the
    // garage still exists before touching it.
    const eng::Ref<UIGarage> self(this);
    OnPress(btnPlay, [self] {
        if (!self) return;
        UIClickSound::Click();
        // Stored before the world loads, so the choice is in place there. Browsing changes cCar
        // alone; leaving for the menu keeps the previously saved truck.
        GameSaver::PlayerCCar(self->cCar);
        LevelLoader::LoadWorld();
    });
    OnPress(btnL, [self] {
        if (!self) return;
        UIClickSound::Click();
        self->BtnLR(-1);
    });
    OnPress(btnR, [self] {
        if (!self) return;
        UIClickSound::Click();
        self->BtnLR(1);
    });
    OnPress(btnUpgr, [self] {
        if (!self) return;
        UIClickSound::Click();
        // Set before the panel is shown, so values from an earlier visit are not in place when it
        // appears.
        UIGarageUpgrades::cU = 0;
        UIGarageUpgrades::cCar = self->cCar;
        PanelFader::HidePanel(self->panelMain.get());
        PanelFader::ShowPanel(self->panelUpgr.get());
    });
    OnPress(btnB, [self] {
        if (!self) return;
        UIClickSound::Click();
        // One back button serves two levels: from the upgrades it returns to the main panel,
        // otherwise it leaves for the menu.
        if (self->panelUpgr && self->panelUpgr->activeInHierarchy()) {
            PanelFader::HidePanel(self->panelUpgr.get());
            PanelFader::ShowPanel(self->panelMain.get());
        } else {
            LevelLoader::LoadMainMenu();
        }
    });
    OnPress(btnRepair, [self] {
        if (!self) return;
        UIClickSound::Click();
        self->Repair();
    });
    OnPress(btnNomB, [self] {
        if (!self) return;
        UIClickSound::Click();
        self->ShowMoney();
        self->CheckCar();
        PanelFader::HidePanel(self->panelNoM.get());
    });
    OnPress(btnNoMAds, [self] {
        UIClickSound::Click();
        // The reward may come after the garage is gone; the money is the player's anyway.
        AdsManager::ShowRewardedAd([self] {
            // The balance is read when the reward arrives, not when the video starts, so money
            // changed in between is kept.
            GameSaver::PlayerMoney(GameSaver::PlayerMoney() + kVideoMoney);
            if (self) self->ShowMoney();
        });
    });
}

// Rate times missing health: at a rate of 10 with 30 points missing the price is 300. Without
// settings or a rate it is 0.
int32_t UIGarage::RepairPrice(int32_t car) {
    const GarageSettings* gs = GarageSettings::garageSceneSettings.get();
    const int32_t rate = gs ? gs->RepairRate(car) : 0;
    return rate * (kFullHealth - GameSaver::LoadCHP(car));
}

void UIGarage::CheckCar() {
    SetBar();
    SetActive(btnPlay, true);
    SetActive(btnUpgr, true);
    if (GameSaver::LoadCHP(cCar) >= kFullHealth) {
        SetActive(btnRepair, false);
        return;
    }
    SetActive(btnRepair, true);
    if (repairPrice) repairPrice->text = UIWorld::FormatMoney(RepairPrice(cCar));
}

void UIGarage::SetBar() {
    const GarageSettings* gs = GarageSettings::garageSceneSettings.get();
    const UpgradeBarSprites* bars = UpgradeBarSprites::instance.get();
    if (!gs || !bars) return;
    if (const CarUpgrBar* bar = gs->Bar(cCar)) {
        // The first and third bars grow by one step per level of upgrades 0 and 2; the second
        // shows its base length alone. A base of 0.25 at level 2 gives 0.25 plus two steps.
        if (bars->uPB1) bars->uPB1->SetValue(bar->uPB1 + kBarPerLevel * GameSaver::GetCU(cCar, 0));
        if (bars->uPB2) bars->uPB2->SetValue(bar->uPB2);
        if (bars->uPB3) bars->uPB3->SetValue(bar->uPB3 + kBarPerLevel * GameSaver::GetCU(cCar, 2));
    }
    if (const Color32* c = gs->Paint(GameSaver::GetCarColor(cCar)); c && bars->uPBC) bars->uPBC->color = c->ToColor();
}

// Stepping past an end lands on the opposite end, whatever the step size. With four trucks, 3 + 1
// gives 0 and 0 - 1 gives 3, but 2 + 5 also gives 0, not 3.
void UIGarage::BtnLR(int32_t a) {
    cCar += a;
    const int32_t n = static_cast<int32_t>(carList.size());
    if (cCar >= n) {
        cCar = 0;
    } else if (cCar < 0) {
        cCar = n - 1;
    }
    // With an empty list the wrap leaves 0 or -1, and this test keeps either from indexing it.
    const eng::Object* view = cCar >= 0 && cCar < n ? carList[static_cast<size_t>(cCar)].get() : nullptr;
    if (view && cameraGO) {
        // A tap before the last move ended takes over from where the camera is.
        eng::TweenSystem& tweens = eng::TweenSystem::Of(world());
        tweens.Cancel(cameraGO.get());
        tweens.Move(cameraGO.get(), view->transform().position(), kCameraSeconds)
            .SetEase(eng::Ease::InOutSine);
    }
    // Does not wait for the camera: bars and price change while the move is still running.
    CheckCar();
}

void UIGarage::Repair() {
    // Worked out before the health is saved; afterwards the missing health, and so the price,
    // would be 0.
    const int32_t price = RepairPrice(cCar);
    const float money = GameSaver::PlayerMoney();
    // Money equal to the price is enough and leaves 0. The refusal comes before anything is
    // charged or saved.
    if (money < static_cast<float>(price)) {
        // At once, without the fade; a panel faded out before is made opaque again.
        if (eng::Object* p = panelNoM.get()) {
            if (auto* g = p->GetComponent<eng::CanvasGroup>()) g->alpha = 1;
            p->SetActive(true);
        }
        return;
    }
    GameSaver::PlayerMoney(money - static_cast<float>(price));
    GameSaver::SaveCHP(cCar, kFullHealth);
    ShowMoney();
    eng::TweenSystem::Of(world()).PlayClip(repairSound);
    // Follows SaveCHP, so the smoke can be set from the repaired health.
    for (GarageSmoke* smoke : world().FindObjectsOfType<GarageSmoke>(true)) smoke->SetSmoke();
    // The bars do not depend on health, so hiding the button is enough and CheckCar is not needed.
    SetActive(btnRepair, false);
}

void UIGarage::ShowMoney() {
    if (playerMoneyLabel) playerMoneyLabel->text = UIWorld::FormatMoney(GameSaver::PlayerMoney());
}
