/*
 * Starts up to three tweens on one element through the world's TweenSystem, one for each flag that
 * is set. Each start method takes the element's current value as one end of its tween, so the
 * layout must be in place before the first enable. Slide and tint may swap their ends.
 */
#include "game/ui/Anim.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
// An endless ping-pong, or a single pass after a short delay.
void Repeat(eng::Tween& t, bool loop) {
    if (loop)
        t.SetPingPong();
    else
        t.SetDelay(Anim::kOnceDelay);
}
}  // namespace

void Anim::OnEnable() {
    if (startAnim_) return;
    auto& tweens = eng::TweenSystem::Of(world());
    if (scale) StartScale(tweens);
    if (move) StartMove(tweens);
    if (color) StartColor(tweens);
    startAnim_ = true;
}

void Anim::StartScale(eng::TweenSystem& tweens) {
    const eng::Vec3 from = transform().localScale();
    // From scale 2 with scaleTo 1.1 this runs between 2 and 2.2; the default 0 shrinks to nothing.
    eng::Tween t = tweens.Scale(object(), from * scaleTo, scaleTime).SetFrom(from).SetEase(scaleEaseType).SetUnscaled();
    Repeat(t, scaleLoop);
}

void Anim::StartMove(eng::TweenSystem& tweens) {
    auto* rect = GetComponent<eng::RectTransform>();
    if (!rect) return;
    const eng::Vec2 placed = rect->anchoredPosition;
    const eng::Vec2 other(moveVector3);
    const eng::Vec2 start = moveFrom ? other : placed;
    const eng::Vec2 end = moveFrom ? placed : other;
    // Placed now, so that a single slide's 0.1 s delay is spent at the start position.
    rect->anchoredPosition = start;
    eng::Tween t = tweens.MoveAnchored(rect, end, moveTime).SetFrom(start).SetEase(moveEaseType).SetUnscaled();
    Repeat(t, moveLoop);
}

void Anim::StartColor(eng::TweenSystem& tweens) {
    auto* image = GetComponent<eng::Image>();
    if (!image) return;
    const eng::Color own = image->color;
    const eng::Color start = colorFrom ? colorSet : own;
    const eng::Color end = colorFrom ? own : colorSet;
    image->color = start;
    eng::Tween t = tweens.Tint(image, end, colorTime).SetFrom(start).SetEase(colorEaseType).SetUnscaled();
    Repeat(t, colorLoop);
}
