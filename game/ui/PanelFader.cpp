/*
 * Shows and hides panels with tweens and keeps a shared list of the hide fades still running.
 * HidePanel adds an entry, whose completion callback removes it and deactivates the panel;
 * ShowPanel first cancels the entries of the panel it is given. Entries whose panel or tween
 * system is gone are dropped, not used.
 */
#include "game/ui/PanelFader.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/MyUIHelper.h"

#include <vector>

namespace {

// Hide fades that have not ended yet, so that showing their panel again can stop them.
struct PendingHide {
    eng::Ref<eng::Object> panel;
    eng::TweenSystem* tweens;
    eng::Tween fade;
};

std::vector<PendingHide>& PendingHides() {
    static std::vector<PendingHide> pending;
    return pending;
}

// A tween handle is only good while its system lives; a live panel's world still has it.
bool Current(const PendingHide& p) {
    const eng::Object* panel = p.panel.get();
    return panel && eng::TweenSystem::Find(panel->world()) == p.tweens;
}

void DropFinished() {
    // Current is tested first, because active() may only be asked of a handle whose system still
    // lives.
    std::erase_if(PendingHides(), [](const PendingHide& p) { return !Current(p) || !p.fade.active(); });
}

}  // namespace

void PanelFader::ShowPanel(eng::Object* a) {
    if (!a) return;
    auto& tweens = eng::TweenSystem::Of(a->world());
    std::erase_if(PendingHides(), [&](PendingHide& p) {
        if (!Current(p)) return true;
        if (p.panel.get() != a) return false;
        tweens.Cancel(p.fade);
        return true;
    });
    eng::CanvasGroup* group = MyUIHelper::Group(a);
    // Set before activation, so the panel does not appear for a moment at its old alpha.
    group->alpha = 0;
    a->SetActive(true);
    const eng::Vec3 settleFrom(kSettleFrom);
    a->transform().SetLocalScale(settleFrom);
    tweens.Alpha(group, 1, kFadeSeconds).SetFrom(0.0f).SetEase(eng::Ease::InSine).SetUnscaled();
    tweens.Scale(a, eng::Vec3(1), kFadeSeconds).SetFrom(settleFrom).SetEase(eng::Ease::InSine).SetUnscaled();
}

void PanelFader::HidePanel(eng::Object* a) {
    if (!a) return;
    auto& tweens = eng::TweenSystem::Of(a->world());
    DropFinished();
    eng::Tween fade = tweens.Alpha(MyUIHelper::Group(a), 0, kFadeSeconds).SetEase(eng::Ease::InSine).SetUnscaled();
    fade.OnComplete([panel = eng::Ref<eng::Object>(a), id = fade.id(), system = &tweens] {
        // The system is compared as well as the id, so an equal id from another world's system is
        // left alone.
        std::erase_if(PendingHides(), [&](const PendingHide& p) { return p.tweens == system && p.fade.id() == id; });
        if (eng::Object* o = panel.get()) o->SetActive(false);
    });
    PendingHides().push_back({a, &tweens, fade});
}
