/*
 * Checks the function that repairs a player record in place and returns one line of text for each
 * value it changed. A table of cases spoils one field each, and a shared test checks the kept
 * value, the report and a second pass. Separate tests cover the redeem date, which is text and is
 * cleared rather than clamped, and a valid record, which must come through untouched.
 */
#include "src/Scripts/GameLimits.h"
#include "src/Scripts/PlayerDataChecks.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A stored value no game could reach, and what is kept of it.
struct OutOfRange {
    const char* name;
    std::function<void(PlayerData&)> store;
    std::function<int32_t(const PlayerData&)> read;
    int32_t kept;
};

// Values below a range are raised to 0 and values above it are lowered to its top: a redeem count
// of 9 becomes 6, and day 40 becomes 31. The limits for stars and held tiles come from GameLimits,
// so these cases follow a change there.
const OutOfRange kValues[] = {
    {"StarsAtIntMax", [](PlayerData& r) { r.starNum = 2147483647; }, [](const PlayerData& r) { return r.starNum; },
     GameLimits::kMaxStarNum},
    {"NegativeStars", [](PlayerData& r) { r.starNum = -40; }, [](const PlayerData& r) { return r.starNum; }, 0},
    {"NegativeStack", [](PlayerData& r) { r.currentTileNum = -1; }, [](const PlayerData& r) { return r.currentTileNum; }, 0},
    {"HugeStack", [](PlayerData& r) { r.currentTileNum = 2000000000; }, [](const PlayerData& r) { return r.currentTileNum; },
     GameLimits::kMaxHeldCount},
    {"NegativeTilePacks", [](PlayerData& r) { r.TilePack = -2147483647 - 1; }, [](const PlayerData& r) { return r.TilePack; }, 0},
    {"RedeemDayBeyondTheWeek", [](PlayerData& r) { r.dailyRewardsRedeemTimes = 9; },
     [](const PlayerData& r) { return r.dailyRewardsRedeemTimes; }, 6},
    {"RedeemDayOfMonth40", [](PlayerData& r) { r.lastDailyRedeemDateTime = 40; },
     [](const PlayerData& r) { return r.lastDailyRedeemDateTime; }, 31},
    {"NegativeVideoCount",
     [](PlayerData& r) {
         r.DebugData.dateList = {"2026-03-14"};
         r.DebugData.countList = {-3};
     },
     [](const PlayerData& r) { return r.DebugData.countList[0]; }, 0},
};

class OutOfRangeValuesTest : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(OutOfRangeValuesTest, AreClampedWithAReport) {
    PlayerData record;
    record.MapData.HexTilePosDict = "{}";
    GetParam().store(record);
    // One line per value changed: only the stored one moved.
    const std::vector<std::string> changes = ClampToValidRanges(record);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NE(changes[0].find("kept as " + std::to_string(GetParam().kept)), std::string::npos) << changes[0];
    EXPECT_EQ(GetParam().read(record), GetParam().kept);
    // A second pass must find nothing to do, which shows that the kept value is itself in range.
    EXPECT_TRUE(ClampToValidRanges(record).empty());
}

INSTANTIATE_TEST_SUITE_P(Values, OutOfRangeValuesTest, ::testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RedeemDateTest, OneThatIsNotADateIsClearedWithAReportAndADateIsKept) {
    // The shape alone is not enough: 2026-02-30 is well formed but no such day exists. 2026-3-7
    // lacks the leading zeros, and the last one carries a time after a good date.
    for (const char* bad : {"16th", "2026-02-30", "2026-3-7", "2026-03-07 10:00:00"}) {
        PlayerData record;
        record.lastDailyRedeemDate = bad;
        const std::vector<std::string> changes = ClampToValidRanges(record);
        ASSERT_EQ(changes.size(), 1u) << bad;
        EXPECT_NE(changes[0].find("lastDailyRedeemDate"), std::string::npos) << changes[0];
        EXPECT_EQ(record.lastDailyRedeemDate, "") << bad;
    }
    PlayerData record;
    record.lastDailyRedeemDate = "2026-03-07";
    EXPECT_TRUE(ClampToValidRanges(record).empty());
    EXPECT_EQ(record.lastDailyRedeemDate, "2026-03-07");
}

TEST(ValidRecordTest, IsLeftExactlyAsItIs) {
    PlayerData record;
    record.starNum = 35;
    // 0, 6 and 31 are the values that the cases above clamp to, so the ends of the ranges must
    // count as valid.
    record.currentTileNum = 0;
    record.dailyRewardsRedeemTimes = 6;
    record.lastDailyRedeemDateTime = 31;
    const PlayerData before = record;
    EXPECT_TRUE(ClampToValidRanges(record).empty());
    EXPECT_EQ(record, before);
}

} // namespace
