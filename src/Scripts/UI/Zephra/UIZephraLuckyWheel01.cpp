/*
 * Runs a prize wheel whose result is fixed before it moves: the prize is drawn, paid and counted,
 * and only then does the wheel turn to it and show it. A free spin starts straight from the
 * button; otherwise the button asks for a video and the reward event starts the spin. Rewards that
 * arrive during a turn are paid at once and their turns wait in paidSpinsWaiting_. Init has to
 * fill the probability lists before a weighted draw, and InitConfig builds the segments and sets
 * the itemRotation that each turn is computed from.
 */
#include "src/Scripts/UI/Zephra/UIZephraLuckyWheel01.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/Instantiate.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/CorvoStudio/Frame/03_System/02_Zephra/Config/ZephraConst.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/UI/UI_DailyRewardGetPanel.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

namespace CorvoStudio::Frame::_03_System {

using _01_Base::Bind;
using _02_Manager::AdPlacementSO;
using _02_Manager::EventManager;
using _02_Manager::PanelDisplayLayer;
using _02_Manager::SDKManager;
using _02_Manager::UIManager;
using Wheel = UIZephraLuckyWheel01;

void Wheel::Reflect(Engine::TypeBuilder<Wheel>& type) {
    using Engine::kFieldTransient;
    type.Field("closeBtn", &Wheel::closeBtn)
        .Field("startBtn", &Wheel::startBtn)
        .Field("infoBtn", &Wheel::infoBtn)
        .Field("startBtnFreeTextObj", &Wheel::startBtnFreeTextObj)
        .Field("startBtnAdTextObj", &Wheel::startBtnAdTextObj)
        .Field("spinObj", &Wheel::spinObj)
        .Field("itemParent", &Wheel::itemParent)
        .Field("pinObj", &Wheel::pinObj)
        .Field("config", &Wheel::config)
        .Field("itemPrefab", &Wheel::itemPrefab)
        .Field("itemRotation", &Wheel::itemRotation)
        .Field("itemCumulativePropRate", &Wheel::itemCumulativePropRate)
        .Field("rewardIndex", &Wheel::rewardIndex, kFieldTransient)
        .Field("cumulativeProbabilities", &Wheel::cumulativeProbabilities, kFieldTransient)
        .Field("canFreeDraw", &Wheel::canFreeDraw, kFieldTransient);
}

// Gives one pointer to test for both a missing and a faulty configuration. RewardIndexCaculate,
// Spin, TurnTo and PayPrizeAndCountSpin read config without a test of their own, so their callers
// have to pass this check first.
const ZephraConfigLw* Wheel::UsableConfig() const {
    if (!config) {
        Engine::Log::Error("UIZephraLuckyWheel01: no wheel configuration is set");
        return nullptr;
    }
    if (const std::string problem = config->Problem(); !problem.empty()) {
        Engine::Log::Error("UIZephraLuckyWheel01: the wheel configuration " + config->assetPath() + " cannot be used: " + problem);
        return nullptr;
    }
    return config.Get();
}

void Wheel::OnEnable() {
    // Cleared first, so enabling the wheel again does not leave two handlers on one button.
    wiring_.Clear();
    wiring_.Wire(kTypeName, closeBtn, [this] { OnClickCloseBtn(); });
    wiring_.Wire(kTypeName, startBtn, [this] { OnClickStartBtn(); });
    wiring_.Wire(kTypeName, infoBtn, [this] { OnClickInfoBtn(); });
    Init();
    // The subscription is kept until OnDestroy. A second one would make a single video reward pay
    // two spins.
    if (subscriptions_.Empty())
        subscriptions_.Listen(ZephraConst::OnStartPlayLuckyWheel, Bind<&Wheel::OnStartPlayLuckyWheel>(this));
    if (UI_LogicalManager* screens = UI_LogicalManager::Instance()) screens->CanNotPinchAndScroll();
}

void Wheel::OnDestroy() {
    subscriptions_.Clear();
    if (UI_LogicalManager* screens = UI_LogicalManager::Instance()) screens->CanPinchAndScroll();
    wiring_.Clear();
}

void Wheel::Init() {
    // Both lists are rebuilt from empty on each enable; appending to old entries would spoil the
    // running sums.
    rewardIndex.clear();
    cumulativeProbabilities.clear();
    if (config) {
        float sum = 0.0f;
        for (size_t i = 0; i < config->itemList.size(); ++i) {
            rewardIndex.push_back(static_cast<int>(i));
            // Rates of 0.2, 0.3 and 0.5 become the sums 0.2, 0.5 and 1.0, with the indexes 0, 1
            // and 2 beside them.
            sum += config->itemList[i].propRate;
            cumulativeProbabilities.push_back(sum);
        }
    }
    SetStartBtnUI();
    if (startBtn) startBtn->SetInteractable(true);
}

// Chooses the name a spin count is stored under. The total uses one fixed key, so its count
// carries on for good; the daily one uses today's date, so each day begins with a count of its
// own. An interval type outside these two gives an empty key, which means no free spin and no
// counting.
std::string Wheel::IntervalKey(ZephraFreeIntervalType intervalType) {
    switch (intervalType) {
    case ZephraFreeIntervalType::总次数: return std::string(kTotalCountKey);
    case ZephraFreeIntervalType::天: return Engine::Clock::Now().ToDateString();
    }
    return {};
}

bool Wheel::IntervalCheck(ZephraFreeIntervalType intervalType) const {
    const std::string key = IntervalKey(intervalType);
    if (key.empty() || !config) return false;
    if (intervalType == ZephraFreeIntervalType::天) {
        const auto latest = Engine::LocalDateTime::Parse(SaveManager::GetString(kLatestSpinDateKey));
        // Negative when the last recorded spin lies after today, as with a clock set back: last
        // spin on the 10th, today the 8th. The same day gives 0 and passes, and with no readable
        // date the test is skipped.
        if (latest && Engine::LocalDateTime::DaysBetween(*latest, Engine::Clock::Now()) < 0) return false;
    }
    // A store that cannot be read gives no free spin: it may well have been used.
    const std::optional<int> count = SpinCount(key);
    // With freeNum 3, the counts 0, 1 and 2 are free and 3 is not. The test for 0 makes the first
    // spin free even when freeNum is 0.
    return count && (*count == 0 || *count < config->freeNum);
}

// Reads the count from two places and takes the higher, because PayPrizeAndCountSpin writes the
// player record first and the store afterwards. A record at 3 over a store at 2 gives 3.
std::optional<int> Wheel::SpinCount(const std::string& key) {
    int caughtUp = 0;
    if (PlayerDataManager* players = PlayerDataManager::Instance()) {
        const auto& catchUp = players->GetPlayerData()->keyValueCatchUp;
        if (const auto found = catchUp.find(key); found != catchUp.end()) caughtUp = found->second;
    }
    const std::optional<int32_t> stored = SaveManager::TryGetInt(key);
    // When the store gives no value, a count in the record still stands. Without one the result is
    // empty and not 0, since 0 would grant a free spin.
    if (!stored) return caughtUp > 0 ? std::optional<int>(caughtUp) : std::nullopt;
    return std::max(*stored, caughtUp);
}

// Moves the stored date forward only. A second spin on the same day is 0 days later and writes
// nothing; a missing or unreadable date is replaced by today.
void Wheel::RecordSpinDate() {
    const Engine::LocalDateTime today = Engine::Clock::Now();
    const auto latest = Engine::LocalDateTime::Parse(SaveManager::GetString(kLatestSpinDateKey));
    // A spin on a day set back keeps the latest day: the days before it stay without a free spin.
    if (!latest || Engine::LocalDateTime::DaysBetween(*latest, today) > 0)
        SaveManager::SetString(kLatestSpinDateKey, today.ToDateString());
}

void Wheel::SetStartBtnUI() {
    // Kept in a field so that the label shown and the action of OnClickStartBtn follow the same
    // answer. It is worked out again after each turn.
    canFreeDraw = config && IntervalCheck(config->freeIntervalType);
    if (startBtnFreeTextObj) startBtnFreeTextObj->SetActive(canFreeDraw);
    if (startBtnAdTextObj) startBtnAdTextObj->SetActive(!canFreeDraw);
}

// Returns the index beside the first sum that is not below value: with sums 0.2, 0.5 and 1.0, a
// value of 0.35 gives the second entry and exactly 0.2 the first. A value above the last sum, or
// an empty list, gives 0.
int Wheel::DrawFrom(const std::vector<float>& cumulativeProbabilities, const std::vector<int>& rewardIndex,
                    float value) {
    for (size_t i = 0; i < cumulativeProbabilities.size() && i < rewardIndex.size(); ++i)
        if (value <= cumulativeProbabilities[i]) return rewardIndex[i];
    return 0;
}

int Wheel::RandomDraw() const {
    return DrawFrom(cumulativeProbabilities, rewardIndex, Engine::Random::Range(0.0f, 1.0f));
}

int Wheel::RewardIndexCaculate() const {
    if (config->isUsingOnlineConfig) return 0;
    if (config->isUsingItemPropRate) return RandomDraw();
    // Every prize has the same chance here. This relies on the whole-number Range leaving out its
    // upper end, since an index equal to the list's size would be past the last prize.
    return Engine::Random::Range(0, static_cast<int>(config->itemList.size()));
}

// Gives the wheel's final angle. With 5 loops, index 2, 60 degrees a segment and offset 10 it is
// -(10 + 1800 - 120) = -1690. InitConfig puts segment 2 at -120, so it ends at -1810, which is 10
// degrees off the zero position after the full turns. The offset has to stay within half a
// segment, or a neighbour would rest there instead.
float Wheel::SpinAngle(int loops, int rewardIndex, float rewardAngle, float offset) {
    const int fullTurns = loops * 360;
    return -(offset + (static_cast<float>(fullTurns) - static_cast<float>(rewardIndex) * rewardAngle));
}

void Wheel::OnClickStartBtn() {
    if (UsableConfig()) {
        // Used for a free spin only. A video spin draws its own index in OnStartPlayLuckyWheel
        // once the reward arrives.
        const int index = RewardIndexCaculate();
        if (canFreeDraw) {
            Spin(index);
        } else if (SDKManager* sdk = SDKManager::Instance(); sdk && sdk->AdPlacementSo) {
            // Only asks for the video; the wheel stays still until the reward event.
            sdk->ShowRewardVideo(sdk->AdPlacementSo->IdOf(AdPlacementSO::kChestAd));
        } else {
            Engine::Log::Error("UIZephraLuckyWheel01: no SDKManager with ad placements; no video is shown");
        }
    }
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}

void Wheel::OnStartPlayLuckyWheel() {
    if (!UsableConfig()) return;
    // A video's reward during a spin is paid at once; its turn of the wheel follows this one's.
    if (isSpinning_) {
        const int index = RewardIndexCaculate();
        PayPrizeAndCountSpin(index);
        // Holds the index that was just paid, so the later turn stops at that prize and not at a
        // new draw.
        paidSpinsWaiting_.push_back(index);
    } else {
        Spin(RewardIndexCaculate());
    }
}

void Wheel::Spin(int index) {
    // Paid before the turn, so the prize does not depend on the animation reaching its end.
    PayPrizeAndCountSpin(index);
    TurnTo(index);
}

void Wheel::TurnTo(int index) {
    const ZephraItemInfo& prize = config->itemList[static_cast<size_t>(index)];
    const Engine::Ref<Wheel> self(this);
    // The id and the amount are copied into the callback because it runs when the turn ends, by
    // which time the local reference is gone.
    PlaySpinAnimation(config->randomLoopNum, index, itemRotation, config->animationDuration,
                      [self, id = prize.id, amount = prize.rewardNum] {
                          if (self) self->ShowPrize(id, amount);
                      });
}

void Wheel::PayPrizeAndCountSpin(int index) {
    const ZephraItemInfo& prize = config->itemList[static_cast<size_t>(index)];
    PlayerDataManager* players = PlayerDataManager::Instance();
    MissionController* missions = MissionController::Instance();
    if (!players || !missions) {
        Engine::Log::Error("UIZephraLuckyWheel01: no PlayerDataManager or MissionController; the prize is not paid");
        return;
    }
    const std::shared_ptr<PlayerData> record = players->GetPlayerData();
    const std::string key = IntervalKey(config->freeIntervalType);
    // A new total, not a step to add: the record and the store can both hold it without the spin
    // counting twice. A count of 2 gives 3, and no readable count gives 1.
    const int spins = key.empty() ? 0 : SpinCount(key).value_or(0) + 1;
    {
        // The prize and the spin's count reach the record in one write.
        const SaveManager::SaveBatch oneWrite;
        missions->SendRewards(prize.id, prize.rewardNum, record);
        // Replaces the whole map, so only the latest key stays and the entries of earlier days do
        // not pile up.
        if (!key.empty()) record->keyValueCatchUp = {{key, spins}};
        players->SavePlayerData(record, false);
    }
    // The store's count only once the record holding it is on disk: a kill in between is caught
    // up at the next start, and the store never counts a spin whose prize is not saved.
    SaveManager::AfterRecordsWritten([key, spins] {
        // The key was fixed when the spin was paid, so a write that finishes after midnight still
        // counts for the day of the spin.
        if (!key.empty()) SaveManager::SetInt(key, spins);
        RecordSpinDate();
    });
}

void Wheel::PlaySpinAnimation(glm::ivec2 randomloopNum, int rewardIndex, float rewardAngle, float duration,
                              std::function<void()> callback) {
    // Closing mid-spin would lose the prize, so the wheel stays open until it rests.
    isSpinning_ = true;
    if (startBtn) startBtn->SetInteractable(false);
    if (closeBtn) closeBtn->SetInteractable(false);
    const int loops = Engine::Random::Range(randomloopNum.x, randomloopNum.y);
    // Up to half a segment either way, so the wheel stops at varying points inside the prize's
    // segment: -30 to 30 degrees for a segment of 60.
    const float offset = Engine::Random::Range(-rewardAngle / 2.0f, rewardAngle / 2.0f);
    Engine::Log::Info("UIZephraLuckyWheel01: spin offset " + std::to_string(offset));
    const float z = SpinAngle(loops, rewardIndex, rewardAngle, offset);
    const Engine::Ref<Wheel> self(this);
    // Shared by the animated and the wheel-less path. The spinning flag and the buttons are
    // released before the prize is shown; if another paid turn is waiting, TurnTo locks them again
    // at the end.
    const auto finish = [self, callback = std::move(callback)] {
        if (!self) return;
        self->isSpinning_ = false;
        if (self->startBtn) self->startBtn->SetInteractable(true);
        if (self->closeBtn) self->closeBtn->SetInteractable(true);
        // The prize and the count were saved when the spin began; the wheel now shows them.
        callback();
        self->SetStartBtnUI();
        if (!self->paidSpinsWaiting_.empty()) {
            const int next = self->paidSpinsWaiting_.front();
            // Removed before TurnTo, which calls finish straight away when there is no wheel
            // object and would then meet the same entry again.
            self->paidSpinsWaiting_.erase(self->paidSpinsWaiting_.begin());
            self->TurnTo(next);
        }
    };
    if (!spinObj) {
        Engine::Log::Error("UIZephraLuckyWheel01: no wheel to turn; the prize is paid at once");
        finish();
        return;
    }
    // The target can lie several full turns away, such as -1690 degrees, so the mode has to allow
    // more than 360; the short way round would drop the loops.
    Engine::TweenLocalRotate(spinObj->transform(), glm::vec3(0.0f, 0.0f, z), duration, Engine::RotateMode::FastBeyond360)
        .SetEase(config->AnimationEase())
        .OnComplete(finish);
}

// Display only: payment is PayPrizeAndCountSpin's work, so a screen that cannot be shown takes
// nothing from the player.
void Wheel::ShowPrize(const std::string& itemId, int rewardNum) {
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    if (!screens) return;
    Engine::GameObject* shown =
        screens->ShowScreen(screens->UI_DailyRewardGetPanel, "UI_DailyRewardGetPanel", PanelDisplayLayer::layer04);
    if (auto* pop = shown ? shown->GetComponent<UI_DailyRewardGetPanel>() : nullptr) pop->Init(1, {itemId}, {rewardNum});
}

void Wheel::OnClickCloseBtn() {
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    UIManager* panels = UIManager::Instance();
    if (screens && panels && screens->UI_Zephra_LuckyWheel_01) panels->HidePanel(screens->UI_Zephra_LuckyWheel_01.Get());
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}

void Wheel::ClearChildren(Engine::GameObject* parent) {
    Engine::Transform* node = parent->transform();
    // Goes from the last child to the first, because each destroyed child leaves the list at once
    // and a forward walk would skip its neighbour.
    for (int i = node->childCount() - 1; i >= 0; --i) Engine::Object::DestroyImmediate(node->GetChild(i)->gameObject());
}

void Wheel::InitConfig() {
    const ZephraConfigLw* usable = UsableConfig();
    // Checked before ClearChildren, so a call that cannot build new segments does not touch those
    // in place.
    if (!usable || !itemParent || !itemPrefab) {
        Engine::Log::Error("UIZephraLuckyWheel01: no usable configuration, segment parent or segment template; the "
                           "wheel has no segments");
        return;
    }
    ClearChildren(itemParent.Get());
    itemCumulativePropRate = 0.0f;
    // Needs maxItemNum above zero and at least that many entries in itemList. Six segments give 60
    // degrees each.
    itemRotation = 360.0f / static_cast<float>(usable->maxItemNum);
    for (int i = 0; i < usable->maxItemNum; ++i) {
        const ZephraItemInfo& prize = usable->itemList[static_cast<size_t>(i)];
        Engine::GameObject* segment = Engine::Instantiate(itemPrefab.Get(), itemParent->transform());
        segment->SetName(itemPrefab->name() + "_" + std::to_string(i));
        // Segment i lies i steps round in the negative direction: 0, -60, -120 with six. SpinAngle
        // adds the same steps back, so the sign and the step size have to agree in both places.
        segment->transform()->SetLocalEulerAngles({0.0f, 0.0f, -itemRotation * static_cast<float>(i)});
        // Ends as the sum of the rates of the segments built. Draws do not read it; they use the
        // running sums that Init makes.
        itemCumulativePropRate += prize.propRate;
        if (Engine::Transform* icon = segment->transform()->Find("ItemIcon")) {
            if (auto* rect = icon->gameObject()->GetComponent<Engine::RectTransform>())
                rect->sizeDelta = {kSegmentIconSize, kSegmentIconSize};
            if (auto* image = icon->gameObject()->GetComponent<Engine::UiImage>()) image->sprite = prize.icon;
        }
        if (Engine::Transform* text = segment->transform()->Find("Text"))
            if (auto* label = text->gameObject()->GetComponent<Engine::Text>()) label->text = std::to_string(prize.rewardNum);
    }
    if (infoBtn) infoBtn->gameObject()->SetActive(usable->isShowingRuleBtn);
}

} // namespace CorvoStudio::Frame::_03_System
