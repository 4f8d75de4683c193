#pragma once
// The garage main panel's three upgrade bars and colour swatch; the garage fills them for
// the chosen truck. One per garage scene, registered when created.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

class UpgradeBarSprites : public eng::Component {
public:
    static inline eng::Ref<UpgradeBarSprites> instance;

    eng::Ref<eng::Slider> uPB1;
    eng::Ref<eng::Slider> uPB2;
    eng::Ref<eng::Slider> uPB3;
    eng::Ref<eng::Image> uPBC;

    void OnCreate() override { instance = this; }
};
