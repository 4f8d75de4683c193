#pragma once
// Fading single controls, through the canvas group that every faded element carries.
namespace eng {
class CanvasGroup;
class Object;
}  // namespace eng

class MyUIHelper {
public:
    static constexpr float kFadeSeconds = 0.25f;

    // Tweens `a`'s group alpha from its current value to `f` over 0.25 s on unscaled time
    // (so it plays while the world is paused). `a` stays as active as it was.
    static void Fade(eng::Object* a, float f);
    // The canvas group of `a`, added if it has none; an added group stays.
    static eng::CanvasGroup* Group(eng::Object* a);
};
