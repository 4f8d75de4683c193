#pragma once
// The pre-mission boosts panel: fixed cargo, a faster truck, a full repair. The first
// boost taken is free; each further one costs a rewarded video. Boost buttons play no
// click. The first child of each boost button is its "costs a video" badge.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class UIStore : public eng::Component {
public:
    static constexpr float kTakenAlpha = 0.25f;

    eng::Ref<eng::Button> btnCargo;
    eng::Ref<eng::Button> btnSpeed;
    eng::Ref<eng::Button> btnRepair;

    void OnStart() override;

private:
    enum class Boost { Cargo, Speed, Repair };
    void Press(Boost b);
    void Grant(Boost b);
    eng::Button* ButtonOf(Boost b) const;

    bool setFirstUpgrade_ = false;
};
