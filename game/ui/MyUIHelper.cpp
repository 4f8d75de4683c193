/*
 * Fades a control by tweening the alpha of its canvas group, which is added on first use, so
 * callers need not prepare one.
 */
#include "game/ui/MyUIHelper.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"

void MyUIHelper::Fade(eng::Object* a, float f) {
    if (!a) return;
    eng::TweenSystem::Of(a->world()).Alpha(Group(a), f, kFadeSeconds).SetEase(eng::Ease::InSine).SetUnscaled();
}

eng::CanvasGroup* MyUIHelper::Group(eng::Object* a) {
    auto* group = a->GetComponent<eng::CanvasGroup>();
    return group ? group : a->AddComponent<eng::CanvasGroup>();
}
