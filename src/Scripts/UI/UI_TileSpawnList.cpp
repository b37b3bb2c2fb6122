/*
 * Keeps a tile counter in step with announced changes and opens other screens at certain counts.
 * OnNumChange updates currentNum at once and lets a tween bring the digits after it, so the screen
 * tests below it work on the real count and not on the digits shown. Start displays whatever
 * currentNum holds by then.
 */
#include "src/Scripts/UI/UI_TileSpawnList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenTo.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/GameLimits.h"
#include "src/Scripts/ProjectConst.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"
#include "src/Scripts/UI/UI_GameOverPanel.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

#include <cmath>
#include <string>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::GuideManager;
using CorvoStudio::Frame::_02_Manager::PanelDisplayLayer;

bool UI_TileSpawnList::IsTutorialFinished() {
    const UI_LogicalManager* screens = UI_LogicalManager::Instance();
    const GuideManager* guides = GuideManager::Instance();
    // A missing manager reads as "not finished", so Start then leaves the booster panel closed.
    return screens && guides && guides->IsPanelGuideFinish(screens->TemplateName("UI_TileSpawnList"));
}

void UI_TileSpawnList::Start() {
    if (lwBtn) wheelListener_ = lwBtn->onClick.AddListener([this] { OnClickLwBtn(); });
    else Engine::Log::Error("UI_TileSpawnList: no wheel button");
    subscriptions_.Listen(ProjectConst::OnUI_TileSpawnListNumChange, Bind<&UI_TileSpawnList::OnNumChange>(this));
    ShowNumber(static_cast<float>(currentNum));
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    if (screens && IsTutorialFinished())
        screens->ShowScreen(screens->UI_BoosterPanel, "UI_BoosterPanel", PanelDisplayLayer::layer02);
}

void UI_TileSpawnList::OnDestroy() {
    if (lwBtn) lwBtn->onClick.RemoveListener(wheelListener_);
    subscriptions_.Clear();
}

void UI_TileSpawnList::ShowNumber(float value) {
    // Rounded, not cut off: a tween value of 4.9999 has to show as 5.
    if (tmp) tmp->text = std::to_string(std::lround(value));
}

void UI_TileSpawnList::OnNumChange(int num) {
    const int from = currentNum;
    currentNum = GameLimits::AddClamped(from, num, GameLimits::kMaxHeldCount);
    // A change during a count starts from the count reached, not from the digits on screen.
    counting_.Kill();
    // From 12, a change of -1 makes currentNum 11 and runs the digits from 12 down to 11. Another
    // -1 halfway through starts a new run from 11 to 10.
    counting_ = Engine::TweenValue(Engine::Ref<Engine::Object>(this), static_cast<float>(from), static_cast<float>(currentNum),
                                   kCountSeconds, [self = Engine::Ref<UI_TileSpawnList>(this)](float value) {
                                       // Tested at each step, so a step that arrives after the
                                       // counter is gone writes nothing.
                                       if (self) self->ShowNumber(value);
                                   })
                    .SetEase(Engine::Ease::Linear);
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    if (!screens) return;
    // The count has to land exactly on 5: 6 with -1 opens the panel, 4 with -1 does not. Until the
    // tutorial is finished, each return to 5 opens it again.
    if (currentNum == kBoosterIntroNum && !IsTutorialFinished())
        screens->ShowScreen(screens->UI_BoosterPanel, "UI_BoosterPanel", PanelDisplayLayer::layer02);
    // An empty counter alone does not end the game; UI_GameOverPanel has to agree that no tiles
    // are left.
    if (currentNum <= 0 && UI_GameOverPanel::IsOutOfTiles())
        screens->ShowScreen(screens->UI_GameOverPanel, "UI_GameOverPanel", PanelDisplayLayer::layer04);
}

void UI_TileSpawnList::OnClickLwBtn() {
    if (UI_LogicalManager* screens = UI_LogicalManager::Instance())
        screens->ShowScreen(screens->UI_Zephra_LuckyWheel_01, "UI_Zephra_LuckyWheel_01", PanelDisplayLayer::layer04);
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}
