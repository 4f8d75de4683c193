/*
 * Counts hits and puts localized hint texts on the world interface's bubble, doing nothing when
 * there is no interface.
 */
#include "game/ui/HintBubbles.h"

#include "engine/core/World.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/ui/UIWorld.h"

void HintBubbles::ShowHitBubble() {
    const int32_t old = hitC++;
    if (old != kHitsPerHint - 1) return;
    eng::World* world = eng::World::Current();
    if (UIWorld* ui = UIWorld::uiWorld.get(); ui && world) {
        const int32_t pick = world->random().Range(0, static_cast<int32_t>(kHitHintIds.size()));
        ui->ShowBubble(GameLocalization::GetCL(kHitHintIds[static_cast<size_t>(pick)]));
    }
    // The count restarts even when no bubble could be shown, so that hint is dropped, not retried.
    hitC = 0;
}

void HintBubbles::ShowDamageBubble() {
    if (UIWorld* ui = UIWorld::uiWorld.get()) ui->ShowBubble(GameLocalization::GetCL(kDamageHintId));
}
