/*
 * Checks LocalDateTime, a calendar date with a time of day, and the process-wide Clock that hands
 * out such values. The value type is tested with fixed dates: parsing, formatting, adding days and
 * seconds, counting days and comparing. The clock tests then set a time, read it back and return
 * the clock to the system's, since a set time would outlast the test. PrintTo stands in the type's
 * own namespace because GoogleTest finds it there by argument-dependent lookup.
 */
#include "engine/core/Clock.h"
#include "tests/RowName.h"

#include <gtest/gtest.h>

#include <ctime>
#include <ostream>

namespace Engine {
// Shows the time as text in failure messages.
void PrintTo(const LocalDateTime& t, std::ostream* out) {
    *out << t.ToString();
}
} // namespace Engine

using namespace Engine;

namespace {

struct ParseCase {
    const char* text;
    // Empty when the text must be refused.
    std::optional<LocalDateTime> expected;
};

class ClockParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ClockParseTest, ParsesOnlyRealDatesAndTimes) {
    EXPECT_EQ(LocalDateTime::Parse(GetParam().text), GetParam().expected) << GetParam().text;
}

// February 29 covers the whole leap rule: 2024 divides by 4 and 2000 by 400, so both have it; 1900
// divides by 100 but not by 400, and 2026 not by 4. A date without a time means midnight, and
// every field needs its full count of digits, so "2026-1-01" and "+026-01-01" fail.
INSTANTIATE_TEST_SUITE_P(
    Texts, ClockParseTest,
    ::testing::Values(ParseCase{"2026-03-14", LocalDateTime{2026, 3, 14, 0, 0, 0}},
                      ParseCase{"2026-03-14 09:05:07", LocalDateTime{2026, 3, 14, 9, 5, 7}},
                      ParseCase{"2024-02-29", LocalDateTime{2024, 2, 29}},
                      ParseCase{"2000-02-29", LocalDateTime{2000, 2, 29}},
                      ParseCase{"2026-12-31 23:59:59", LocalDateTime{2026, 12, 31, 23, 59, 59}},
                      ParseCase{"2026-02-29", std::nullopt}, ParseCase{"1900-02-29", std::nullopt},
                      ParseCase{"2026-02-30", std::nullopt}, ParseCase{"2026-04-31", std::nullopt},
                      ParseCase{"2026-13-01", std::nullopt}, ParseCase{"2026-00-10", std::nullopt},
                      ParseCase{"2026-01-00", std::nullopt}, ParseCase{"2026-01-01 24:00:00", std::nullopt},
                      ParseCase{"2026-01-01 12:60:00", std::nullopt},
                      ParseCase{"2026-01-01 12:00:60", std::nullopt}, ParseCase{"2026-1-01", std::nullopt},
                      ParseCase{"2026/01/01", std::nullopt}, ParseCase{"2026-01-01T12:00:00", std::nullopt},
                      ParseCase{"2026-01-01 12:00", std::nullopt}, ParseCase{"+026-01-01", std::nullopt},
                      ParseCase{"garbage", std::nullopt}, ParseCase{"", std::nullopt}),
    [](const auto& info) { return TestRows::RowName(info.param.text); });

TEST(LocalDateTimeTest, FormatsWithZeroPadding) {
    const LocalDateTime t{2026, 3, 4, 5, 6, 7};
    EXPECT_EQ(t.ToString(), "2026-03-04 05:06:07");
    EXPECT_EQ(t.ToDateString(), "2026-03-04");
    // Parsing the formatted text has to give back the same value, so the two formats must change
    // together.
    EXPECT_EQ(LocalDateTime::Parse(t.ToString()), t);
}

struct AddDaysCase {
    const char* from;
    int days;
    const char* expected;
};

class AddDaysTest : public ::testing::TestWithParam<AddDaysCase> {};

TEST_P(AddDaysTest, CrossesMonthsYearsAndLeapDays) {
    const auto from = LocalDateTime::Parse(GetParam().from);
    // Stops here if a row's date is mistyped, as the next line dereferences it.
    ASSERT_TRUE(from.has_value());
    const LocalDateTime to = from->AddDays(GetParam().days);
    EXPECT_EQ(to.ToString(), GetParam().expected);
    // DaysBetween must undo AddDays, sign included: from 2024-03-01 to 2024-02-29 is -1.
    EXPECT_EQ(LocalDateTime::DaysBetween(*from, to), GetParam().days);
}

// The same 365 days reach 2027-01-01 from the start of 2026 but only 2024-12-31 from the start of
// 2024, which has 366 days. The time of day is carried over unchanged.
INSTANTIATE_TEST_SUITE_P(Dates, AddDaysTest,
                         ::testing::Values(AddDaysCase{"2026-01-31 08:30:00", 1, "2026-02-01 08:30:00"},
                                           AddDaysCase{"2026-12-31 23:59:59", 1, "2027-01-01 23:59:59"},
                                           AddDaysCase{"2024-02-28", 1, "2024-02-29 00:00:00"},
                                           AddDaysCase{"2024-02-29", 1, "2024-03-01 00:00:00"},
                                           AddDaysCase{"2026-02-28", 1, "2026-03-01 00:00:00"},
                                           AddDaysCase{"2024-03-01", -1, "2024-02-29 00:00:00"},
                                           AddDaysCase{"2026-01-01", -1, "2025-12-31 00:00:00"},
                                           AddDaysCase{"2026-01-01", 365, "2027-01-01 00:00:00"},
                                           AddDaysCase{"2024-01-01", 365, "2024-12-31 00:00:00"},
                                           AddDaysCase{"2026-05-05", 0, "2026-05-05 00:00:00"}),
                         [](const auto& info) {
                             // The day count is part of the name because rows share a start date:
                             // 2026-01-01 appears with -1 and with 365.
                             return TestRows::RowName(std::string(info.param.from) + " " + std::to_string(info.param.days) +
                                                      " days");
                         });

TEST(LocalDateTimeTest, AddSecondsCarriesIntoDays) {
    const LocalDateTime t{2026, 12, 31, 23, 59, 30};
    // 30 seconds reach midnight and the other 15 run into the new year.
    EXPECT_EQ(t.AddSeconds(45).ToString(), "2027-01-01 00:00:15");
    EXPECT_EQ(t.AddSeconds(-86400).ToString(), "2026-12-30 23:59:30");
    EXPECT_EQ(t.AddSeconds(0), t);
}

TEST(LocalDateTimeTest, DaysBetweenCountsCalendarDays) {
    const LocalDateTime lateEvening{2026, 3, 1, 23, 59, 0};
    const LocalDateTime earlyMorning{2026, 3, 2, 0, 1, 0};
    // Only two minutes lie between the two times, but midnight does too, so they count as one day;
    // the hour added below stays within its day and counts as none.
    EXPECT_EQ(LocalDateTime::DaysBetween(lateEvening, earlyMorning), 1);
    EXPECT_EQ(LocalDateTime::DaysBetween(earlyMorning, lateEvening), -1);
    EXPECT_EQ(LocalDateTime::DaysBetween(earlyMorning, earlyMorning.AddSeconds(3600)), 0);
}

TEST(LocalDateTimeTest, ComparesChronologically) {
    // The inner parentheses keep the macro from splitting its arguments at the commas inside the
    // braces. The larger unit decides: January 31 at 23:59:59 comes before February 1 at midnight.
    EXPECT_LT((LocalDateTime{2026, 1, 31, 23, 59, 59}), (LocalDateTime{2026, 2, 1}));
    EXPECT_LT((LocalDateTime{2025, 12, 31}), (LocalDateTime{2026, 1, 1}));
    EXPECT_LT((LocalDateTime{2026, 1, 1, 0, 0, 1}), (LocalDateTime{2026, 1, 1, 0, 1, 0}));
}

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::ResetToSystem(); }
};

TEST_F(ClockTest, SetNowFixesTheStartAndTimeRunsOn) {
    const LocalDateTime start{2031, 7, 9, 10, 0, 0};
    Clock::SetNow(start);
    // Read once, so that all three checks judge the same moment.
    const LocalDateTime now = Clock::Now();
    EXPECT_GE(now, start);
    // Well under an hour has passed; only a frozen or far-off clock would fail this.
    EXPECT_LT(now, start.AddSeconds(3600));
    EXPECT_EQ(now.ToDateString(), "2031-07-09");
}

TEST_F(ClockTest, ResetToSystemFollowsLocalTimeAgain) {
    Clock::SetNow({2001, 1, 1});
    Clock::ResetToSystem();
    // Taken before the clock is read, so the clock cannot be behind it; the 60 seconds allowed
    // below cover a slow run.
    const std::time_t before = std::time(nullptr);
    std::tm local{};
    localtime_r(&before, &local);
    // tm counts years from 1900 and months from 0: March 2026 is stored as 126 and 2.
    const LocalDateTime system{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                               local.tm_hour,        local.tm_min,     local.tm_sec};
    const LocalDateTime now = Clock::Now();
    EXPECT_GE(now, system);
    EXPECT_LE(now, system.AddSeconds(60));
}

} // namespace

namespace {

// The clock keeps to four-digit years: a date past 9999 would lose its last digit in
// "yyyy-MM-dd" and every key and record made from it.
TEST(ClockSpanTest, ParsesOnlyYears1970To9999) {
    // The last second of 1969 is refused and the first day of 1970 accepted, which pins the lower
    // limit exactly.
    for (const char* text : {"0000-01-01", "0001-01-01", "1969-12-31", "1969-12-31 23:59:59"})
        EXPECT_FALSE(Engine::LocalDateTime::Parse(text).has_value()) << text;
    for (const char* text : {"1970-01-01", "9999-12-31", "9999-12-31 23:59:59"})
        EXPECT_TRUE(Engine::LocalDateTime::Parse(text).has_value()) << text;
}

TEST(ClockSpanTest, AClockPastTheLastSecondOf9999StaysThere) {
    Engine::Clock::SetNow({9999, 12, 31, 23, 59, 59});
    // Longer than the one second left, so a clock without a limit would now read 10000-01-01.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(Engine::Clock::Now().ToDateString(), "9999-12-31");
    // SetNow takes fields that Parse would refuse, and moves a time outside the span to its nearer
    // end.
    Engine::Clock::SetNow({10000, 1, 1, 0, 0, 0});
    EXPECT_EQ(Engine::Clock::Now(), Engine::LocalDateTime::kLatest);
    Engine::Clock::SetNow({1900, 1, 1, 0, 0, 0});
    EXPECT_EQ(Engine::Clock::Now(), Engine::LocalDateTime::kEarliest);
    // This suite has no fixture to do it, so the test itself gives the clock back.
    Engine::Clock::ResetToSystem();
}

} // namespace
