#pragma once
// The shop screen ("CanvasStore", opened over the main menu): the money, a rewarded video
// for 1000, close. Each opening is a fresh copy of the resource.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class StoreScript : public eng::Component {
public:
    static constexpr float kVideoReward = 1000;

    eng::Ref<eng::Text> textMoney;
    eng::Ref<eng::Button> btnMoney1;
    eng::Ref<eng::Button> btnStoreX;

    void BtnInit();
    // The reward of a watched video: 1000 more, shown at once.
    void VideoWatched();

    void OnEnable() override;

private:
    void ShowMoney();
    bool buttonsWired_ = false;
};
