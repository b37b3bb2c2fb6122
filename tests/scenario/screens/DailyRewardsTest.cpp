/*
 * Taps through the daily reward calendar under a clock set by hand, then checks the entries, the
 * received pop-up and the player record. A test sets the date, opens the calendar from the start
 * screen, taps an entry and confirms the pop-up. The helpers look the panels up afresh on each
 * call, since a redeem closes the calendar and a later opening has to be read anew. Three rules
 * run through the checks: the tapped entry decides the prize, the number of redeems decides the
 * stamps, and the calendar date decides whether a redeem is due.
 */
#include "PanelTestSupport.h"

#include "engine/core/Clock.h"
#include "engine/ui/Text.h"
#include "src/CorvoStudio/Frame/02_Manager/08_Audio/AudioManager.h"
#include "src/Scripts/UI/UI_DailyRewardGetPanel.h"
#include "src/Scripts/UI/UI_DailyRewardItem.h"
#include "src/Scripts/UI/UI_DailyRewardsPanel.h"

#include <ostream>
#include <string>
#include <vector>

using namespace ScreenTest;

namespace {

// The parse result is dereferenced unchecked, so the text must be a well-formed date and time such
// as "2026-03-15 10:00:00".
Engine::LocalDateTime At(const char* text) { return *Engine::LocalDateTime::Parse(text); }

// The main scene with the local clock on a chosen day.
class DailyRewardsTest : public ScreenScene {
protected:
    void SetUp() override {
        // The clock is set before the scene starts, so start-up code already sees the chosen day.
        Engine::Clock::SetNow(At("2026-03-15 10:00:00"));
        ScreenScene::SetUp();
    }
    void TearDown() override {
        ScreenScene::TearDown();
        // Comes after the scene's teardown, which still runs on the chosen day; the next test then
        // begins on system time.
        Engine::Clock::ResetToSystem();
    }

    // Null while the calendar is not on screen, which is how the tests tell that it has closed.
    static UI_DailyRewardsPanel* Calendar() { return ShownScreen<UI_DailyRewardsPanel>(&UI_LogicalManager::UI_DailyRewardsPanel); }
    static UI_DailyRewardGetPanel* Received() {
        return ShownScreen<UI_DailyRewardGetPanel>(&UI_LogicalManager::UI_DailyRewardGetPanel);
    }
    static void OpenCalendar() {
        Tap(StartPanel()->DailyRewardBtn);
        // Gives the opening 0.4 s of frames before a test reads or taps the entries.
        RunSeconds(0.4f);
    }
    // Days count from 1 and the list from 0, so day 3 reads index 2. The calendar must be open,
    // because its pointer is used unchecked; a day past the list throws from at().
    static UI_DailyRewardItem& Entry(int day) {
        return *Calendar()->dailyMissionItemObjList.at(static_cast<size_t>(day - 1))->GetComponent<UI_DailyRewardItem>();
    }
    // Reads the entries' flags instead of tapping them, so asking does not redeem anything.
    static std::vector<int> TappableDays() {
        std::vector<int> days;
        for (int day = 1; day <= 7; ++day)
            if (Entry(day).canClick) days.push_back(day);
        return days;
    }
    static std::vector<int> StampedDays() {
        std::vector<int> days;
        for (int day = 1; day <= 7; ++day)
            if (IsShown(Entry(day).Dim_Stamp)) days.push_back(day);
        return days;
    }
    // A tap on the entry, the pop-up's OK, and the calendar gone.
    static void RedeemAndClose(int day) {
        TapUi(Entry(day).gameObject());
        // A failed assertion returns from this helper only; the calling test carries on with its
        // next line.
        ASSERT_NE(Received(), nullptr);
        Tap(Received()->okBtn);
        RunSeconds(0.2f);
    }
    // The path is relative to the parent, and the node it names must itself carry the text
    // component.
    static std::string Label(Engine::GameObject* parent, const char* path) {
        return parent->transform()->Find(path)->gameObject()->GetComponent<Engine::Text>()->text;
    }
};

const std::vector<int> kEveryDay{1, 2, 3, 4, 5, 6, 7};

// The third entry is tapped as the very first redeem to separate two things: the prize is that
// entry's 8 tiles, while the stamp lands on day 1 because one redeem has been made.
TEST_F(DailyRewardsTest, ANewPlayersFirstRedeemPaysTheTappedEntryAndStampsDayOne) {
    OpenCalendar();
    ASSERT_NE(Calendar(), nullptr);
    EXPECT_EQ(TappableDays(), kEveryDay);
    EXPECT_TRUE(StampedDays().empty());
    EXPECT_FALSE(IsShown(Calendar()->info));
    EXPECT_EQ(Label(Entry(3).gameObject(), "Text_Num"), "8");

    // Measured before the counter below exists, so that taking the reference does not add to the
    // redeem's count.
    const int oneSave = OneRecordSaveWrites();
    int writes = 0;
    {
        FileWriteCounter counter;
        TapUi(Entry(3).gameObject()); // the third entry: 8 tiles
        // Read inside the block, as the counter ends with it.
        writes = counter.Count();
    }
    EXPECT_EQ(writes, oneSave) << "the redeem is one durable write of the player record";
    EXPECT_EQ(Calendar(), nullptr);
    ASSERT_NE(Received(), nullptr);
    EXPECT_TRUE(IsShown(Received()->Item1));
    EXPECT_FALSE(IsShown(Received()->Item2));
    EXPECT_EQ(Label(Received()->Item1.Get(), "Num"), "8");
    EXPECT_EQ(Record()->dailyRewardsRedeemTimes, 1);
    // The day of the month, 15 for March 15; the full date is kept beside it.
    EXPECT_EQ(Record()->lastDailyRedeemDateTime, 15);
    EXPECT_EQ(Record()->lastDailyRedeemDate, "2026-03-15");
    EXPECT_EQ(Record()->currentTileNum, PlayerData::kStartTileNum + 8);

    Tap(Received()->okBtn);
    RunSeconds(0.2f);
    EXPECT_EQ(Received(), nullptr);
    EXPECT_EQ(Calendar(), nullptr) << "the calendar does not reopen";

    // The same day: the stamp on day 1, the notice, and no entry takes a tap.
    Engine::Clock::SetNow(At("2026-03-15 23:50:00"));
    OpenCalendar();
    EXPECT_EQ(StampedDays(), std::vector<int>{1});
    EXPECT_TRUE(IsShown(Calendar()->info));
    EXPECT_TRUE(TappableDays().empty());
    // The entry is not tappable now, so the calendar has to stay open and the redeem count and
    // tiles have to remain as they were.
    TapUi(Entry(4).gameObject());
    EXPECT_NE(Calendar(), nullptr);
    EXPECT_EQ(Received(), nullptr);
    EXPECT_EQ(Record()->dailyRewardsRedeemTimes, 1);
    EXPECT_EQ(Record()->currentTileNum, PlayerData::kStartTileNum + 8);
}

// A redeem on one day, the calendar opened again on another.
struct NextOpeningCase {
    const char* name;
    const char* redeemedAt;
    const char* openedAt;
    // Whether the second opening should offer a redeem; the notice is expected exactly when it
    // does not.
    bool due;
};
void PrintTo(const NextOpeningCase& c, std::ostream* os) { *os << c.name; }

class NextOpening : public DailyRewardsTest, public ::testing::WithParamInterface<NextOpeningCase> {};

TEST_P(NextOpening, IsDueOnEveryOtherDate) {
    const NextOpeningCase& c = GetParam();
    Engine::Clock::SetNow(At(c.redeemedAt));
    OpenCalendar();
    RedeemAndClose(1);
    Engine::Clock::SetNow(At(c.openedAt));
    OpenCalendar();
    // Either all seven entries take a tap or none does.
    EXPECT_EQ(TappableDays(), c.due ? kEveryDay : std::vector<int>{});
    EXPECT_EQ(IsShown(Calendar()->info), !c.due);
    // Still one stamp in each case: a new date makes a redeem due but does not add a stamp by
    // itself.
    EXPECT_EQ(StampedDays(), std::vector<int>{1});
}

// The rows rule out simpler date tests. Two minutes across midnight are enough, so elapsed hours
// do not count. From the 31st to the 1st the day number falls, and from March 15 to April 15 it is
// equal, yet both are due.
INSTANTIATE_TEST_SUITE_P(
    Calendar, NextOpening,
    ::testing::Values(NextOpeningCase{"LaterTheSameDay", "2026-03-15 08:00:00", "2026-03-15 22:00:00", false},
                      NextOpeningCase{"TheNextMorning", "2026-03-15 23:59:00", "2026-03-16 00:01:00", true},
                      NextOpeningCase{"ThirtyFirstToFirst", "2026-01-31 12:00:00", "2026-02-01 12:00:00", true},
                      NextOpeningCase{"FifteenthToFifteenthOfNextMonth", "2026-03-15 12:00:00", "2026-04-15 12:00:00", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyRewardsTest, SevenRedeemsOnSevenDaysStartTheCycleAgain) {
    for (int day = 1; day <= 7; ++day) {
        // Day 1 falls on March 16 and day 7 on March 22, so each redeem has a date of its own and
        // the month never rolls over.
        Engine::Clock::SetNow(Engine::LocalDateTime{2026, 3, 15 + day, 9});
        OpenCalendar();
        // Checked before the redeem, so on day 3 two stamps are expected.
        ASSERT_EQ(StampedDays().size(), static_cast<size_t>(day - 1));
        RedeemAndClose(day);
    }
    // The seventh redeem brings the count back to 0 rather than leaving it at 7, so the next date
    // opens a calendar without stamps.
    EXPECT_EQ(Record()->dailyRewardsRedeemTimes, 0);
    Engine::Clock::SetNow(Engine::LocalDateTime{2026, 3, 23, 9});
    OpenCalendar();
    EXPECT_TRUE(StampedDays().empty());
    EXPECT_EQ(TappableDays(), kEveryDay);
}

TEST_F(DailyRewardsTest, ATwoItemEntryKeepsItsSceneLookAndShowsTwoSlotsWithTwoRewardSounds) {
    RunSeconds(1.0f); // effects are on two seconds after start
    OpenCalendar();
    Engine::GameObject* grand = Entry(7).gameObject();
    EXPECT_EQ(grand->transform()->Find("ItemIcon"), nullptr);
    EXPECT_EQ(Label(grand, "Tiles/Num"), "<b>×10</b>");
    // Ids and amounts pair up by index: "100" with 10 raises the tile count, "108" with 1 raises
    // the tile pack count, as the record shows below.
    EXPECT_EQ(Entry(7).rewardIDs, (std::vector<std::string>{"100", "108"}));
    EXPECT_EQ(Entry(7).rewardNums, (std::vector<int>{10, 1}));

    TapUi(grand);
    int rewardSounds = 0;
    // Counts players still sounding right after the tap, without running further time that could
    // let them finish. Two players on the same clip mean one sound per item.
    for (const auto& player : CorvoStudio::Frame::_02_Manager::AudioManager::Instance()->Sound2DPlayers())
        if (player && player->isPlaying() && player->clip() && player->clip()->name() == "Collect") ++rewardSounds;
    EXPECT_EQ(rewardSounds, 2);
    ASSERT_NE(Received(), nullptr);
    EXPECT_TRUE(IsShown(Received()->Item1));
    EXPECT_TRUE(IsShown(Received()->Item2));
    EXPECT_FALSE(IsShown(Received()->Item3));
    EXPECT_EQ(Label(Received()->Item1.Get(), "Num"), "10");
    EXPECT_EQ(Label(Received()->Item2.Get(), "Num"), "1");
    EXPECT_EQ(Record()->currentTileNum, PlayerData::kStartTileNum + 10);
    EXPECT_EQ(Record()->TilePack, PlayerData::kStartBoosterNum + 1);
}

TEST_F(DailyRewardsTest, ASecondEntryTappedBeforeTheCalendarGoesPaysNothing) {
    OpenCalendar();
    // Both entries are fetched before the tap, since the lookup goes through the open calendar and
    // the first redeem closes it.
    UI_DailyRewardItem& second = Entry(2);
    UI_DailyRewardItem& fifth = Entry(5);
    TapTogether({second.gameObject(), fifth.gameObject()}); // same frames: the calendar is still there
    RunSeconds(0.2f);
    EXPECT_EQ(Record()->dailyRewardsRedeemTimes, 1);
    // The second entry's prize is one undo, so a rise of one here with an unchanged tile count
    // shows that only that entry paid.
    EXPECT_EQ(Record()->undoNum, PlayerData::kStartBoosterNum + 1);
    EXPECT_EQ(Record()->currentTileNum, PlayerData::kStartTileNum) << "the fifth entry's 10 tiles are not paid";
}

} // namespace
