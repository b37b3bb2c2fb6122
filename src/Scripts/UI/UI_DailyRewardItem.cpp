/*
 * Prepares one calendar entry from the player record and pays its items on a tap. The calendar
 * panel hands the items to Init, which sets the stamp and canClick. OnClick checks the record
 * again, swaps the calendar for the reward pop-up, records the redeem and then sends the items.
 * Both steps read the same shared record, so what one entry redeems is seen by the others.
 */
#include "src/Scripts/UI/UI_DailyRewardItem.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/UI/DailyCalendar.h"
#include "src/Scripts/UI/UI_DailyRewardGetPanel.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

#include <charconv>

using CorvoStudio::Frame::_02_Manager::PanelDisplayLayer;
using CorvoStudio::Frame::_02_Manager::UIManager;
using CorvoStudio::Frame::_03_System::SaveManager;

// The whole name has to parse: "3" gives 3, while an empty name, "3a" or "0" is logged and gives
// 0, which Init treats as no day.
int UI_DailyRewardItem::DayNumber() const {
    const std::string& name = gameObject()->name();
    int day = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), day);
    if (error != std::errc() || end != name.data() + name.size() || day < 1 || day > DailyCalendar::kCycleDays) {
        Engine::Log::Error("UI_DailyRewardItem: the entry '" + name + "' is not named by a day from 1 to 7");
        return 0;
    }
    return day;
}

void UI_DailyRewardItem::Init(std::vector<std::string> itemIds, std::vector<int> RewardNums) {
    rewardIDs = std::move(itemIds);
    rewardNums = std::move(RewardNums);
    Engine::Transform* stamp = transform()->Find(kStampName);
    Dim_Stamp = stamp ? stamp->gameObject() : nullptr;
    if (Dim_Stamp) Dim_Stamp->SetActive(false);
    else Engine::Log::Error("UI_DailyRewardItem: the entry '" + gameObject()->name() + "' has no Dim_Stamp");

    PlayerDataManager* players = PlayerDataManager::Instance();
    if (!players) return;
    const std::shared_ptr<PlayerData> record = players->GetPlayerData();
    const int day = DayNumber();
    // With three redeems on record, entries 1 to 3 are stamped. UnInit also clears canClick, so
    // the check for today's reward has to follow it.
    if (day > 0 && record->dailyRewardsRedeemTimes >= day) UnInit();
    if (!DailyCalendar::IsRedeemedOn(*record, Engine::Clock::Now())) canClick = true;
}

void UI_DailyRewardItem::UnInit() {
    canClick = false;
    if (Dim_Stamp) Dim_Stamp->SetActive(true);
}

void UI_DailyRewardItem::OnClick() {
    PlayerDataManager* players = PlayerDataManager::Instance();
    MissionController* missions = MissionController::Instance();
    if (!canClick || !players) return;
    const std::shared_ptr<PlayerData> record = players->GetPlayerData();
    // One reading of the clock serves both the check and the record, so a tap around midnight
    // cannot test one day and stamp another.
    const Engine::LocalDateTime today = Engine::Clock::Now();
    // A second entry tapped before the calendar is gone finds today's reward taken.
    if (DailyCalendar::IsRedeemedOn(*record, today)) return;
    canClick = false;

    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    UIManager* panels = UIManager::Instance();
    if (screens && panels) {
        if (screens->UI_DailyRewardsPanel) panels->HidePanel(screens->UI_DailyRewardsPanel.Get());
        Engine::GameObject* shown =
            screens->ShowScreen(screens->UI_DailyRewardGetPanel, "UI_DailyRewardGetPanel", PanelDisplayLayer::layer03);
        if (auto* pop = shown ? shown->GetComponent<UI_DailyRewardGetPanel>() : nullptr)
            pop->Init(static_cast<int>(rewardNums.size()), rewardIDs, rewardNums);
    }

    // The batch lives until the function returns, so the redeem, every payment and the final save
    // all fall inside it.
    SaveManager::SaveBatch oneWrite;
    DailyCalendar::RecordRedeem(*record, today);
    if (missions)
        for (size_t i = 0; i < rewardIDs.size() && i < rewardNums.size(); ++i)
            missions->SendRewards(rewardIDs[i], rewardNums[i], record);
    else Engine::Log::Error("UI_DailyRewardItem: no MissionController; the day is stamped but nothing is paid");
    // The stamp reaches the disk even when the entry pays nothing.
    players->SavePlayerData(record, false);
}
