#include "game/garage/StoreScript.h"

#include "engine/core/Object.h"
#include "game/Ads/AdsManager.h"
#include "game/state/GameSaver.h"
#include "game/ui/UIWorld.h"

void StoreScript::OnEnable() {
    BtnInit();
    ShowMoney();
}

void StoreScript::BtnInit() {
    // A screen is enabled once, but a closed one could be enabled again: wire it once.
    if (buttonsWired_) return;
    buttonsWired_ = true;
    eng::Ref<StoreScript> self(this);
    if (eng::Button* b = btnMoney1.get())
        b->onClick.Add([self] {
            AdsManager::ShowRewardedAd([self] {
                if (StoreScript* s = self.get())
                    s->VideoWatched();
                else  // the screen went with its scene: the money is still earned
                    GameSaver::PlayerMoney(GameSaver::PlayerMoney() + kVideoReward);
            });
        });
    if (eng::Button* b = btnStoreX.get())
        b->onClick.Add([self] {
            if (StoreScript* s = self.get())
                if (eng::Object* screen = s->object()->parent()) screen->SetActive(false);
        });
}

void StoreScript::VideoWatched() {
    GameSaver::PlayerMoney(GameSaver::PlayerMoney() + kVideoReward);
    ShowMoney();
}

void StoreScript::ShowMoney() {
    if (eng::Text* t = textMoney.get()) t->text = UIWorld::FormatMoney(GameSaver::PlayerMoney());
}
