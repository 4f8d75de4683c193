/*
 * Picks one entry of the id list at random and writes its text to the label; without ids nothing
 * changes.
 */
#include "game/MyLocalization/LoadingTips.h"

#include "engine/core/World.h"
#include "game/MyLocalization/GameLocalization.h"

void LoadingTips::OnEnable() {
    if (tipsIdList.empty()) return;
    const int i = world().random().Range(0, static_cast<int>(tipsIdList.size()));
    if (eng::Text* label = labelTips.get()) label->text = GameLocalization::GetCL(tipsIdList[static_cast<size_t>(i)]);
}
