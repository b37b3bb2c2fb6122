/*
 * Checks how the daily calendar decides that today's reward is taken and how a redeem changes the
 * player's record. A table of stored records and current dates drives IsRedeemedOn, while separate
 * tests feed RecordRedeem a fresh record and read back its fields. Dates are passed in as
 * arguments, so results don't depend on the machine's clock.
 */
#include "engine/core/Clock.h"
#include "src/Scripts/PlayerData.h"
#include "src/Scripts/UI/DailyCalendar.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// The parse result is dereferenced unchecked, so pass only text that Parse accepts, with or
// without a time of day.
Engine::LocalDateTime Day(const char* text) { return *Engine::LocalDateTime::Parse(text); }

// What the record says about the latest redeem, and whether today's reward is taken.
struct DueCase {
    const char* name;
    int32_t storedDay;
    // Empty for a record that holds only the day number.
    const char* storedDate;
    const char* today;
    bool redeemed;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in DueCase's namespace;
// failures then print the case name.
void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }

class RedeemedToday : public ::testing::TestWithParam<DueCase> {};

TEST_P(RedeemedToday, ComparesTheFullLocalDate) {
    const DueCase& c = GetParam();
    PlayerData record;
    record.lastDailyRedeemDateTime = c.storedDay;
    record.lastDailyRedeemDate = c.storedDate;
    EXPECT_EQ(DailyCalendar::IsRedeemedOn(record, Day(c.today)), c.redeemed);
}

// A stored date later than today still counts as redeemed, so setting the clock back from
// 2026-03-16 to 2026-03-15 earns nothing. Without a date only the day of the month is compared: 15
// matches April 15 but not April 16. Case names become test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Calendar, RedeemedToday,
    ::testing::Values(DueCase{"NewPlayer", 0, "", "2026-03-07 09:00:00", false},
                      DueCase{"SameDayLater", 7, "2026-03-07", "2026-03-07 23:59:59", true},
                      DueCase{"NextDayJustAfterMidnight", 7, "2026-03-07", "2026-03-08 00:00:01", false},
                      DueCase{"ThirtyFirstToFirst", 31, "2026-01-31", "2026-02-01 08:00:00", false},
                      DueCase{"SameDayOfTheNextMonth", 15, "2026-03-15", "2026-04-15 08:00:00", false},
                      DueCase{"SameDayOfTheNextYear", 15, "2026-03-15", "2027-03-15 08:00:00", false},
                      DueCase{"ClockSetBackADay", 16, "2026-03-16", "2026-03-15 08:00:00", true},
                      DueCase{"ClockSetBackAMonth", 15, "2026-04-15", "2026-03-16 08:00:00", true},
                      DueCase{"ClockSetBackAYear", 1, "2027-01-01", "2026-12-31 08:00:00", true},
                      DueCase{"OldRecordWithoutDateSameDay", 15, "", "2026-04-15 08:00:00", true},
                      DueCase{"OldRecordWithoutDateOtherDay", 15, "", "2026-04-16 08:00:00", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DailyCalendar, ARedeemStampsTheDayAndTheDateAndMovesTheCycleOn) {
    PlayerData record;
    DailyCalendar::RecordRedeem(record, Day("2026-03-15 10:30:00"));
    EXPECT_EQ(record.dailyRewardsRedeemTimes, 1);
    EXPECT_EQ(record.lastDailyRedeemDateTime, 15);
    EXPECT_EQ(record.lastDailyRedeemDate, "2026-03-15");
}

TEST(DailyCalendar, TheSeventhRedeemStartsTheCycleAgain) {
    PlayerData record;
    std::vector<int> counts;
    for (int day = 1; day <= 8; ++day) {
        DailyCalendar::RecordRedeem(record, Engine::LocalDateTime{2026, 3, day});
        counts.push_back(record.dailyRewardsRedeemTimes);
    }
    // The count stays within 0 to 6: the seventh redeem takes it from 6 to 0, and the eighth gives
    // 1.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 1}));
}

TEST(DailyCalendar, ACountOutsideTheCycleIsTakenAsItsNearestDay) {
    PlayerData record;
    record.dailyRewardsRedeemTimes = 40;
    DailyCalendar::RecordRedeem(record, Day("2026-03-15"));
    EXPECT_EQ(record.dailyRewardsRedeemTimes, 0) << "40 reads as 6; the seventh redeem ends the cycle";
    // A negative count reads as 0, so this redeem leaves 1, not -2.
    record.dailyRewardsRedeemTimes = -3;
    DailyCalendar::RecordRedeem(record, Day("2026-03-16"));
    EXPECT_EQ(record.dailyRewardsRedeemTimes, 1);
}

} // namespace
