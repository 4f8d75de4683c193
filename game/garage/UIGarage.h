#pragma once
// The garage screen. The chosen truck lives in the save store; `cCar` is the one shown
// and is saved only when the player drives off with it.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

#include <cstdint>

class UIGarage : public eng::Component {
public:
    eng::Ref<eng::Button> btnPlay;

    int32_t cCar = 0;  // the chosen truck, 0..8

    // Registers the button handlers; runs once, at scene start.
    void BtnInit();

    void OnStart() override;
};
