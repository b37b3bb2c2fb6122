/*
 * Spins the lucky wheel on the main scene and checks what a spin costs, where the wheel stops and
 * what it pays. Tests adjust the configuration on the wheel's template before OpenWheel();
 * SpinOnce() then taps Start, watches the video if no spin is free, waits out the animation and
 * closes the reward panel. Holdings() taken before a spin and Change() after it give the payout,
 * while the saved count under the interval's key gives the number of finished spins. The clock is
 * fixed because the daily key is the date.
 */
#include "PanelTestSupport.h"

#include "engine/core/Clock.h"
#include "engine/ui/Text.h"
#include "src/CorvoStudio/Frame/03_System/02_Zephra/Config/ZephraConst.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimplePinchAndScroll.h"
#include "src/Scripts/UI/UI_DailyRewardGetPanel.h"
#include "src/Scripts/UI/UI_TileSpawnList.h"
#include "src/Scripts/UI/Zephra/UIZephraLuckyWheel01.h"

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace ScreenTest;
using CorvoStudio::Frame::_03_System::SaveManager;
using CorvoStudio::Frame::_03_System::UIZephraLuckyWheel01;
using CorvoStudio::Frame::_03_System::ZephraConfigLw;
using CorvoStudio::Frame::_03_System::ZephraConst;
using CorvoStudio::Frame::_03_System::ZephraFreeIntervalType;

namespace {

// SpinOnce() waits for this length plus 0.1 s, so a test has to write it into animationDuration
// before it spins.
constexpr float kSpinSeconds = 0.5f;

// What the player holds of each item the wheel pays.
std::map<std::string, int> Holdings() {
    // The keys are the item ids of the wheel's prizes, so a change can be compared with a prize
    // directly. An id that is not listed here would not show up in Change().
    const PlayerData& r = *PlayerDataManager::Instance()->GetPlayerData();
    return {{"100", r.currentTileNum}, {"105", r.removerNum}, {"106", r.refreshNum}, {"107", r.undoNum}, {"108", r.TilePack}};
}

// The items whose count changed, with the change.
std::map<std::string, int> Change(const std::map<std::string, int>& before) {
    // Unchanged items are left out, so an empty map means that nothing was paid. With "100" going
    // from 36 to 46, the result is {"100": 10}. The earlier map must hold every id of Holdings(),
    // because at() throws on a missing one.
    std::map<std::string, int> change;
    for (const auto& [id, count] : Holdings())
        if (count != before.at(id)) change[id] = count - before.at(id);
    return change;
}

class LuckyWheelTest : public ScreenScene {
protected:
    // Set in the constructor, which runs before SetUp() and so before the scene boots.
    LuckyWheelTest() { finishedTutorials = kPlayTutorials; }
    void SetUp() override {
        Engine::Clock::SetNow(*Engine::LocalDateTime::Parse("2026-03-15 10:00:00"));
        ScreenScene::SetUp();
        PressStart();
    }
    void TearDown() override {
        ScreenScene::TearDown();
        Engine::Clock::ResetToSystem();
    }
    static UIZephraLuckyWheel01* Wheel() {
        return ShownScreen<UIZephraLuckyWheel01>(&UI_LogicalManager::UI_Zephra_LuckyWheel_01);
    }
    static ZephraConfigLw& Config() {
        // Reached through the template, not the shown wheel, so it also works while the wheel is
        // closed.
        return *Screens().UI_Zephra_LuckyWheel_01->GetComponent<UIZephraLuckyWheel01>()->config;
    }
    static UI_DailyRewardGetPanel* Received() {
        return ShownScreen<UI_DailyRewardGetPanel>(&UI_LogicalManager::UI_DailyRewardGetPanel);
    }
    static void OpenWheel() {
        Tap(ShownScreen<UI_TileSpawnList>(&UI_LogicalManager::UI_TileSpawnList)->lwBtn);
        RunFrame();
    }
    static void CloseWheel() {
        Tap(Wheel()->closeBtn);
        RunFrame();
    }
    // One spin as the player gets it: free at Start, or paid by the chest video's reward.
    static void SpinOnce() {
        // Read before the tap, because the spin itself can use up the last free draw.
        const bool free = Wheel()->canFreeDraw;
        Tap(Wheel()->startBtn);
        if (!free) WatchTheVideo();
        RunSeconds(kSpinSeconds + 0.1f);
        // The reward panel is closed here so that the next spin finds the wheel's Start button in
        // reach.
        if (Received()) Tap(Received()->okBtn);
        RunFrame();
    }
    static bool FreeCaptionShown() { return IsShown(Wheel()->startBtnFreeTextObj) && !IsShown(Wheel()->startBtnAdTextObj); }
    // The segment under the pointer, from the wheel's angle.
    static int SegmentAtPointer() {
        const float z = Wheel()->spinObj->transform()->localEulerAngles().z;
        // Segment i hangs at -45 * i degrees, so turning the wheel by 45 * i brings it under the
        // pointer: 90 / 45 gives segment 2. Rounding absorbs small angle errors, and the modulo
        // handles the wrap: 359.9 / 45 rounds to 8, which becomes segment 0 of eight.
        return static_cast<int>(std::lround(z / Wheel()->itemRotation)) % Config().maxItemNum;
    }
};

TEST_F(LuckyWheelTest, TheTemplateCarriesEightSegmentsMadeFromTheConfiguration) {
    OpenWheel();
    ASSERT_NE(Wheel(), nullptr);
    EXPECT_FLOAT_EQ(Wheel()->itemRotation, 45.0f);
    Engine::Transform* segments = Wheel()->itemParent->transform();
    ASSERT_EQ(segments->childCount(), 8);
    for (int i = 0; i < 8; ++i) {
        Engine::Transform* segment = segments->GetChild(i);
        EXPECT_EQ(segment->gameObject()->name(), "WheelSegment_" + std::to_string(i));
        EXPECT_TRUE(SameAngles(segment->localEulerAngles(), {0.0f, 0.0f, -45.0f * static_cast<float>(i)})) << i;
        EXPECT_EQ(segment->Find("Text")->gameObject()->GetComponent<Engine::Text>()->text,
                  std::to_string(Config().itemList[static_cast<size_t>(i)].rewardNum));
    }
    EXPECT_TRUE(Screens().PinchAndScroll->isUIPanelOpen) << "the camera drag stops while the wheel is open";
    CloseWheel();
    EXPECT_EQ(Wheel(), nullptr);
    EXPECT_FALSE(Screens().PinchAndScroll->isUIPanelOpen);
}

TEST_F(LuckyWheelTest, QuittingWithTheWheelOpenWarnsOfNoMissingCameraDrag) {
    OpenWheel();
    ASSERT_NE(Wheel(), nullptr);
    {
        // The capture covers the shutdown alone, so warnings from opening the wheel cannot affect
        // the check.
        Engine::ScopedLogCapture log;
        Shutdown(); // the camera may go before the wheel that lets it drag again
        EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "camera drag"));
    }
    // Boots again so that TearDown() finds a running scene, as it does after the other tests.
    Boot();
}

// Free spins per interval: which spins of one day are free, and whether the next day's first is.
struct FreeCase {
    const char* name;
    ZephraFreeIntervalType interval;
    int freeNum;
    // Its length is also the number of spins the test makes on the first day.
    std::vector<bool> freeToday;
    bool freeNextDay;
};
void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.name; }

class FreeSpins : public LuckyWheelTest, public ::testing::WithParamInterface<FreeCase> {};

TEST_P(FreeSpins, CountEveryFinishedSpinFreeOrPaid) {
    const FreeCase& c = GetParam();
    Config().freeIntervalType = c.interval;
    Config().freeNum = c.freeNum;
    Config().animationDuration = kSpinSeconds;
    // A daily count is stored under the date and so starts from nothing on a new day; the total
    // sits under one fixed key and carries on.
    const std::string key = UIZephraLuckyWheel01::IntervalKey(c.interval);
    EXPECT_EQ(key, c.interval == ZephraFreeIntervalType::天 ? "2026-03-15" : "ZephraLuckyWheel01TotalCount");
    OpenWheel();
    std::vector<bool> free;
    std::vector<int> counts;
    for (size_t spin = 0; spin < c.freeToday.size(); ++spin) {
        // For OnePerDay the first spin is free and stores 1; the next two are paid by video and
        // store 2 and 3, although no free draw is involved.
        free.push_back(Wheel()->canFreeDraw);
        EXPECT_EQ(FreeCaptionShown(), Wheel()->canFreeDraw) << spin;
        SpinOnce();
        counts.push_back(SaveManager::GetInt(key));
    }
    EXPECT_EQ(free, c.freeToday);
    std::vector<int> expectedCounts;
    for (size_t spin = 1; spin <= c.freeToday.size(); ++spin) expectedCounts.push_back(static_cast<int>(spin));
    EXPECT_EQ(counts, expectedCounts) << "paid spins count too";

    CloseWheel();
    // The clock moves while the wheel is closed, and the free draw is read from the newly opened
    // wheel.
    Engine::Clock::SetNow(*Engine::LocalDateTime::Parse("2026-03-16 09:00:00"));
    OpenWheel();
    EXPECT_EQ(Wheel()->canFreeDraw, c.freeNextDay);
}

// A freeNum of 0 acts like 1 for the first spin. The total rows get nothing the next day because
// their counts, 4 and 2, carry over, while the daily rows start afresh.
INSTANTIATE_TEST_SUITE_P(
    Intervals, FreeSpins,
    ::testing::Values(FreeCase{"OnePerDay", ZephraFreeIntervalType::天, 1, {true, false, false}, true},
                      FreeCase{"NoneCountedPerDayStillGivesTheFirst", ZephraFreeIntervalType::天, 0, {true, false}, true},
                      FreeCase{"ThreeInTotal", ZephraFreeIntervalType::总次数, 3, {true, true, true, false}, false},
                      FreeCase{"NoneInTotalStillGivesTheFirst", ZephraFreeIntervalType::总次数, 0, {true, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuckyWheelTest, ADayBeforeTheLatestSpinHasNoFreeSpin) {
    Config().freeIntervalType = ZephraFreeIntervalType::天;
    Config().freeNum = 1;
    Config().animationDuration = kSpinSeconds;
    // Needs an open wheel, since it closes that one before it changes the date and opens the next.
    const auto freeOn = [](const char* date) {
        CloseWheel();
        Engine::Clock::SetNow(*Engine::LocalDateTime::Parse(date));
        OpenWheel();
        return Wheel()->canFreeDraw;
    };
    OpenWheel();
    EXPECT_TRUE(freeOn("2026-03-16 09:00:00"));
    SpinOnce();
    EXPECT_FALSE(freeOn("2026-03-15 09:00:00")) << "the clock set back a day";
    SpinOnce(); // paid by a video: the latest day stays the 16th
    // No spin was made on the 14th, so its own count would still allow a free one; it is refused
    // because the latest spin was on the 16th.
    EXPECT_FALSE(freeOn("2026-03-14 09:00:00"));
    // The day number 20 is higher than 16, so comparing days without the month would wrongly take
    // this date for a later one.
    EXPECT_FALSE(freeOn("2026-02-20 09:00:00")) << "a month back";
    EXPECT_FALSE(freeOn("2026-03-16 18:00:00")) << "the day of the latest spin";
    EXPECT_TRUE(freeOn("2026-03-17 08:00:00")) << "the day after";
}

TEST_F(LuckyWheelTest, ASpinRestsOnThePaidPrizeAndPaysItInOneWrite) {
    Config().animationDuration = kSpinSeconds;
    // Keeps all six spins free, so no video comes in between while the file writes are counted.
    Config().freeNum = 100;
    OpenWheel();
    const int oneSave = OneRecordSaveWrites();
    for (int spin = 0; spin < 6; ++spin) {
        const auto before = Holdings();
        int writes = 0;
        {
            // The inner block limits the counter to the spin, before the checks below read
            // anything.
            FileWriteCounter counter;
            SpinOnce();
            writes = counter.Count();
        }
        const auto& prize = Config().itemList[static_cast<size_t>(SegmentAtPointer())];
        EXPECT_EQ(Change(before), (std::map<std::string, int>{{prize.id, prize.rewardNum}})) << "spin " << spin;
        EXPECT_EQ(writes, oneSave) << "spin " << spin;
    }
}

TEST_F(LuckyWheelTest, AVideoRewardDuringASpinSpinsOnceTheWheelRests) {
    Config().animationDuration = kSpinSeconds;
    Config().freeNum = 100;
    OpenWheel();
    const auto before = Holdings();
    Tap(Wheel()->startBtn);
    RunSeconds(0.1f);
    // Raised 0.1 s into the first spin. That spin rests at about 0.5 s and the waiting one starts
    // then, so it is still turning at 0.7 s, when the button is checked, and has ended by 1.2 s.
    EventManager::Instance()->EventTrigger(ZephraConst::OnStartPlayLuckyWheel);
    RunSeconds(kSpinSeconds + 0.1f);
    EXPECT_FALSE(Wheel()->startBtn->interactable()) << "the second spin runs";
    RunSeconds(kSpinSeconds);
    EXPECT_TRUE(Wheel()->startBtn->interactable());
    EXPECT_EQ(SaveManager::GetInt("2026-03-15"), 2);
    int paid = 0;
    // The amounts are added up because both spins may pay the same item, which would leave a
    // single entry in the map.
    for (const auto& [id, change] : Change(before)) paid += change;
    EXPECT_GE(paid, 2) << "two prizes";
}

TEST_F(LuckyWheelTest, WithTheOnlineSwitchEverySpinPaysTheFirstPrize) {
    Config().isUsingOnlineConfig = true;
    Config().animationDuration = kSpinSeconds;
    Config().freeNum = 100;
    OpenWheel();
    for (int spin = 0; spin < 3; ++spin) {
        const auto before = Holdings();
        SpinOnce();
        EXPECT_EQ(SegmentAtPointer(), 0);
        EXPECT_EQ(Change(before), (std::map<std::string, int>{{Config().itemList[0].id, Config().itemList[0].rewardNum}}));
    }
}

TEST_F(LuckyWheelTest, StartDoesNothingWhileTheWheelTurnsAndAPaidSpinWaitsForTheVideo) {
    Config().animationDuration = kSpinSeconds;
    Config().freeNum = 1;
    OpenWheel();
    const auto before = Holdings();
    Tap(Wheel()->startBtn);
    RunSeconds(0.1f);
    // Neither Start nor the close button takes a tap until the wheel rests.
    EXPECT_NE(WhyUntappable(Wheel()->startBtn).find("is not interactable"), std::string::npos);
    EXPECT_NE(WhyUntappable(Wheel()->closeBtn).find("is not interactable"), std::string::npos);
    // Gives a close request a frame to take effect before the wheel is checked to be still open.
    RunFrame();
    ASSERT_NE(Wheel(), nullptr);
    RunSeconds(kSpinSeconds);
    EXPECT_TRUE(Wheel()->startBtn->interactable());
    EXPECT_EQ(SaveManager::GetInt("2026-03-15"), 1);
    EXPECT_EQ(Change(before).size(), 1u) << "one prize";
    Tap(Received()->okBtn);
    RunFrame();

    // No free spin is left: Start asks for the chest video and the wheel stays still.
    const glm::vec3 resting = Wheel()->spinObj->transform()->localEulerAngles();
    const auto beforeVideo = Holdings();
    Tap(Wheel()->startBtn);
    // As long as a whole spin would take, so a spin started without the video would show in the
    // angle, the holdings or the count.
    RunSeconds(kSpinSeconds + 0.1f);
    EXPECT_TRUE(SameAngles(Wheel()->spinObj->transform()->localEulerAngles(), resting));
    EXPECT_TRUE(Change(beforeVideo).empty());
    EXPECT_EQ(SaveManager::GetInt("2026-03-15"), 1);

    // The reward arriving (late, from the ad network) while the wheel is closed spins nothing.
    CloseVideoUnwatched();
    CloseWheel();
    // The same event makes an open wheel spin; with the wheel closed it must neither pay a prize
    // now nor leave one to arrive during the wait.
    EventManager::Instance()->EventTrigger(ZephraConst::OnStartPlayLuckyWheel);
    RunSeconds(kSpinSeconds + 0.1f);
    EXPECT_TRUE(Change(beforeVideo).empty());
}

} // namespace
