/*
 * Fills the daily calendar each time it opens and closes it again. OnEnable starts the pop-in
 * tween, and Init pairs reward ids with entry objects by position. Each pair goes through
 * InitItemInfo, which looks the id up in the reward table, then through SetItems, which works out
 * amounts and hands both lists to the entry's own component. Nothing is paid here; that is left to
 * the entries.
 */
#include "src/Scripts/UI/UI_DailyRewardsPanel.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/UI/DailyCalendar.h"
#include "src/Scripts/UI/ItemPictures.h"
#include "src/Scripts/UI/UI_DailyRewardItem.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

using CorvoStudio::Frame::_02_Manager::UIManager;

namespace {

// Null when there is no MissionController or it has no table set, so callers need only one test.
const MissionRewardsConfigSo* RewardTable() {
    const MissionController* missions = MissionController::Instance();
    return missions && missions->missionRewardsConfig ? missions->missionRewardsConfig.Get() : nullptr;
}

// Null both when the child is missing and when it lacks the component, so an entry may leave out a
// label or picture.
template <class T> T* ChildComponent(Engine::GameObject* parent, std::string_view path) {
    Engine::Transform* child = parent->transform()->Find(path);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

} // namespace

void UI_DailyRewardsPanel::OnEnable() {
    // OnDisable does not unwire, so a second enable would otherwise add a second close listener.
    wiring_.Clear();
    wiring_.Wire(kTypeName, closeBtn, [this] { OnCloseBtnClick(); });
    if (popObj) Engine::TweenScale(popObj->transform(), glm::vec3(1.0f), kPopSeconds).SetEase(Engine::Ease::InOutCubic);
    Init();
    PlayerDataManager* players = PlayerDataManager::Instance();
    if (info && players && DailyCalendar::IsRedeemedOn(*players->GetPlayerData(), Engine::Clock::Now()))
        info->SetActive(true);
}

void UI_DailyRewardsPanel::Init() {
    if (dailyMissionID.size() < dailyMissionItemObjList.size())
        Engine::Log::Error("UI_DailyRewardsPanel: fewer reward ids than entries; the last entries stay empty");
    // Stops at the shorter list: with 7 entries and 5 ids, entries 0 to 4 are filled and 5 and 6
    // are left alone. An unset entry is logged and skipped without shifting the later pairs.
    for (size_t i = 0; i < dailyMissionItemObjList.size() && i < dailyMissionID.size(); ++i) {
        if (dailyMissionItemObjList[i]) InitItemInfo(dailyMissionID[i], dailyMissionItemObjList[i].Get());
        else Engine::Log::Error("UI_DailyRewardsPanel: entry " + std::to_string(i) + " is not set");
    }
}

void UI_DailyRewardsPanel::InitItemInfo(const std::string& missionID, Engine::GameObject* dailyMissionItemObj) {
    const MissionRewardsConfigSo* table = RewardTable();
    const auto itemIds = table ? table->GetItemIdByMissionID(missionID) : std::nullopt;
    // Returning on an empty list also protects SetItems, which reads element 0 when multiItem is
    // false.
    if (!itemIds || itemIds->empty()) {
        Engine::Log::Error("UI_DailyRewardsPanel: the reward table has no reward '" + missionID + "'");
        return;
    }
    SetItems(missionID, dailyMissionItemObj, *itemIds, itemIds->size() > 1);
}

void UI_DailyRewardsPanel::SetItems(const std::string& missionID, Engine::GameObject* dailyMissionItemObj,
                                    const std::vector<std::string>& ItemIDs, bool multiItem) {
    const MissionRewardsConfigSo* table = RewardTable();
    std::vector<int> amounts;
    amounts.reserve(ItemIDs.size());
    // Keeps amounts parallel to ItemIDs, one per id in the same order, because the entry pairs
    // them by index.
    for (const std::string& id : ItemIDs)
        amounts.push_back(table ? static_cast<int>(table->GetItemRewardNum(missionID, id)) : 0);
    if (!multiItem) {
        if (auto* icon = ChildComponent<Engine::UiImage>(dailyMissionItemObj, "ItemIcon"))
            icon->sprite = ItemPictures::Of(ItemIDs[0]);
        if (auto* num = ChildComponent<Engine::Text>(dailyMissionItemObj, "Text_Num"))
            num->text = std::to_string(amounts[0]);
    }
    // Must stay after the label is written, since the amounts are moved away here.
    if (auto* entry = dailyMissionItemObj->GetComponent<UI_DailyRewardItem>()) entry->Init(ItemIDs, std::move(amounts));
    else Engine::Log::Error("UI_DailyRewardsPanel: the entry '" + dailyMissionItemObj->name() + "' has no UI_DailyRewardItem");
}

void UI_DailyRewardsPanel::OnCloseBtnClick() {
    // Captures nothing, so it can run when the tween completes without relying on this panel's
    // members.
    const auto hide = [] {
        UI_LogicalManager* screens = UI_LogicalManager::Instance();
        UIManager* panels = UIManager::Instance();
        if (screens && panels && screens->UI_DailyRewardsPanel) panels->HidePanel(screens->UI_DailyRewardsPanel.Get());
    };
    if (popObj) Engine::TweenScale(popObj->transform(), glm::vec3(0.0f), kPopSeconds).SetEase(Engine::Ease::InOutCubic).OnComplete(hide);
    else hide();
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}
