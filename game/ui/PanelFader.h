#pragma once
// The one way every screen shows and hides a panel: a 0.25 s fade with a small scale
// settle, on unscaled time so that it also plays while the world is paused.
namespace eng {
class Object;
}

class PanelFader {
public:
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kSettleFrom = 1.1f;

    // Activates `a` at alpha 0 and scale 1.1, then fades it in while it settles to scale 1.
    // A hide of `a` still fading is stopped, so it cannot deactivate the panel just shown.
    static void ShowPanel(eng::Object* a);
    // Fades `a` out from its current alpha and deactivates it when the fade ends. The
    // scale stays, so the next show settles from 1.1 again.
    static void HidePanel(eng::Object* a);
};
