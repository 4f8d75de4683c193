#pragma once
// The upgrades panel: three upgrade tabs (0..2), each listing what its three levels do and
// that the truck has them, and the paint tab (3), which brings up the paint panel. Every
// truck has every level, so the level rows only inform and never react.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <vector>

class GarageSettings;

class UIGarageUpgrades : public eng::Component {
public:
    static constexpr int32_t kPaintTab = 3;
    static constexpr int32_t kNowText = 127;    // the level the truck has now
    static constexpr int32_t kBelowText = 126;  // a level below it

    static inline int32_t cCar = 0;  // the truck shown, set by the garage before opening
    static inline int32_t cU = 0;    // the tab, 0..3

    eng::Ref<eng::Button> btnL;
    eng::Ref<eng::Button> btnR;
    eng::Ref<eng::Button> btnU1;
    eng::Ref<eng::Button> btnU2;
    eng::Ref<eng::Button> btnU3;
    eng::Ref<eng::Text> btnU1Descr;
    eng::Ref<eng::Text> btnU2Descr;
    eng::Ref<eng::Text> btnU3Descr;
    eng::Ref<eng::Text> btnU1Price;
    eng::Ref<eng::Text> btnU2Price;
    eng::Ref<eng::Text> btnU3Price;
    eng::Color normalColor{1, 1, 1, 1};
    eng::Color selectedColor{1, 0.83f, 0.3f, 1};
    std::vector<eng::Ref<eng::Image>> imageList;        // tab images, by tab 0..3; a tab with a button is tapped to
    std::vector<eng::Ref<eng::Image>> sliderImageList;  // bar images, by tab 0..2
    std::vector<eng::Ref<eng::Text>> textList;          // tab captions, by tab 0..3
    eng::Ref<eng::Text> playerMoneyLabel;
    eng::Ref<eng::Object> panelColor;

    eng::Ref<GarageSettings> gs;

    // `a` is -1, 0 or +1: moves the tab (wrapping) and redraws the panel.
    void BtnLR(int32_t a);
    // Highlights tab `a`.
    void SetSelected(int32_t a);
    // Fills the level rows of the current tab.
    void CheckCU();
    // The level rows on tabs 0..2, the paint panel on tab 3.
    void ColoRU();

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void TintAll(const eng::Color& c);
};
