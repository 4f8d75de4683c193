#pragma once
// The paint panel of the upgrades panel's paint tab: tapping a colour previews it on the
// garage's truck model, the apply button stores it (paint is free). A colour previewed but
// not applied is taken off the model when the panel closes.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <vector>

class CarPaint;

class UIGarageColors : public eng::Component {
public:
    static constexpr int32_t kMarkChild = 1;  // the child of a colour button that marks it chosen

    std::vector<eng::Ref<eng::Object>> btnColorList;  // button i shows palette colour i
    eng::Ref<eng::Button> btnUColor;
    eng::Ref<eng::Text> btnUColorPrice;
    eng::Ref<eng::Text> playerMoneyLabel;
    eng::AudioClip buyA;
    bool init = false;
    int32_t ccar = 0;
    int32_t ccolor = 0;
    eng::Ref<CarPaint> ccarColorScript;

    // Previews colour `a` on the truck and updates the apply button.
    void SetColor(int32_t a);
    // Stores the previewed colour as the truck's colour.
    void BuyColor();

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetUp();
};
