/*
 * Hooks the chest button to its tap handler, dropping earlier wiring first on every enable.
 */
#include "src/Scripts/UI/UI_LuckyRewardPanel.h"

#include "engine/core/Log.h"

void UI_LuckyRewardPanel::OnEnable() {
    wiring_.Clear();
    wiring_.Wire(kTypeName, chestBtn, [this] { OnChestBtnClick(); });
}

void UI_LuckyRewardPanel::OnChestBtnClick() {
    if (!isInCd) Engine::Log::Info("播放激励视频");
}
