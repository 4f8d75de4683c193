#pragma once
// The garage screen: the player browses the nine trucks (the camera travels between their
// viewpoints "p0".."p8"), repairs the chosen one for money, opens the upgrades and paint
// panel and drives off. Nothing is kept between visits: the chosen truck, the money and
// each truck's health and paint live in the save store, and the choice is saved only by
// the play button.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <vector>

class UIGarage : public eng::Component {
public:
    static constexpr int32_t kTrucks = 9;
    static constexpr int32_t kFullHealth = 100;
    static constexpr float kVideoMoney = 1000;
    static constexpr float kBarPerLevel = 0.1f;
    static constexpr float kCameraSeconds = 0.5f;

    eng::Ref<eng::Button> btnPlay;
    eng::Ref<eng::Button> btnL;
    eng::Ref<eng::Button> btnR;
    eng::Ref<eng::Button> btnUpgr;
    eng::Ref<eng::Button> btnB;
    eng::Ref<eng::Button> btnRepair;
    eng::Ref<eng::Text> repairPrice;
    eng::Ref<eng::Text> playerMoneyLabel;
    eng::Ref<eng::Object> panelMain;
    eng::Ref<eng::Object> panelUpgr;
    eng::Ref<eng::Object> panelNoM;
    eng::Ref<eng::Button> btnNomB;
    eng::Ref<eng::Button> btnNoMAds;
    eng::AudioClip repairSound;

    std::vector<eng::Ref<eng::Object>> carList;  // the viewpoints; index = truck
    int32_t cCar = 0;                            // the chosen truck
    eng::Ref<eng::Object> cameraGO;

    // Registers the button handlers; runs once, at scene start.
    void BtnInit();
    // Bars, buttons and repair price of the chosen truck.
    void CheckCar();
    // `a` is -1 or +1: the previous or next truck, wrapping; the camera follows.
    void BtnLR(int32_t a);
    // The three bars and the colour swatch of the chosen truck.
    void SetBar();
    // Pays for the chosen truck's repair, or opens the no-money panel.
    void Repair();
    // What a repair of truck `car` costs now.
    static int32_t RepairPrice(int32_t car);

    void OnCreate() override;
    void OnStart() override;

private:
    void ShowMoney();
};
