/*
 * Checks the lucky wheel in three steps: the arithmetic of a spin, the rules that refuse an
 * unusable configuration, and the configuration the game ships with. The draw and angle tests call
 * static functions with plain numbers and need no assets. The rule tests build a ZephraConfigLw in
 * memory and read the text from Problem, where an empty text means usable. The last fixture loads
 * the real assets, so it registers types and sprite loaders first and resets the asset database
 * afterwards.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Sprite.h"
#include "src/CorvoStudio/Frame/03_System/02_Zephra/Config/1_LuckyWheel/ZephraConfigLw.h"
#include "src/Scripts/GameTypes.h"
#include "src/Scripts/Manager/GameConfigManager.h"
#include "src/Scripts/SO/ItemIDConfigSo.h"
#include "src/Scripts/UI/Zephra/UIZephraLuckyWheel01.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace {

using CorvoStudio::Frame::_03_System::UIZephraLuckyWheel01;
using CorvoStudio::Frame::_03_System::ZephraConfigLw;
using CorvoStudio::Frame::_03_System::ZephraItemInfo;

// The draw table as Init builds it: positions and running sums of the rates.
struct DrawCase {
    const char* name;
    std::vector<float> rates;
    // The random number to look up, tried from 0 up to and including 1.
    float drawn;
    // The expected position in rates, counted from 0, not an item id.
    int item;
};
// GoogleTest finds this by argument type, so it must stay in the namespace of DrawCase; failures
// then print the case's name instead of raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class WheelDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(WheelDraw, TheFirstRunningSumReachedGivesTheItem) {
    const DrawCase& c = GetParam();
    std::vector<float> sums;
    std::vector<int> positions;
    float sum = 0.0f;
    for (size_t i = 0; i < c.rates.size(); ++i) {
        sum += c.rates[i];
        sums.push_back(sum);
        positions.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(UIZephraLuckyWheel01::DrawFrom(sums, positions, c.drawn), c.item);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, WheelDraw,
    ::testing::Values(DrawCase{"HalfOnTheFirstBoundary", {0.5f, 0.3f, 0.2f}, 0.5f, 0},
                      DrawCase{"JustPastTheFirstBoundary", {0.5f, 0.3f, 0.2f}, 0.50001f, 1},
                      DrawCase{"InsideTheLast", {0.5f, 0.3f, 0.2f}, 0.9f, 2},
                      DrawCase{"TheTopEnd", {0.5f, 0.3f, 0.2f}, 1.0f, 2},
                      DrawCase{"TheBottomEnd", {0.5f, 0.3f, 0.2f}, 0.0f, 0},
                      DrawCase{"RatesShortOfOneGiveTheRestToTheFirst", {0.2f, 0.2f}, 0.7f, 0},
                      DrawCase{"NoItemsGiveTheFirst", {}, 0.3f, 0},
                      DrawCase{"AnItemBehindASumOfOneIsNeverDrawn", {1.0f, 0.5f}, 1.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WheelSpin, ItemThreeOfEightWithFiveLoopsAndAnOffsetOfTen) {
    // Full turns count negative, the item's segments are added and the offset is taken off: -5 *
    // 360 + 3 * 45 - 10 = -1675. The second case gives -4 * 360 + 0 + 22.5 = -1417.5.
    EXPECT_FLOAT_EQ(UIZephraLuckyWheel01::SpinAngle(5, 3, 360.0f / 8.0f, 10.0f), -1675.0f);
    EXPECT_FLOAT_EQ(UIZephraLuckyWheel01::SpinAngle(4, 0, 45.0f, -22.5f), -1417.5f);
}

// A configuration that a spin could not use is named, never drawn from.
struct ProblemCase {
    const char* name;
    int maxItemNum;
    int items;
    float rate;
    glm::ivec2 loops;
    bool usable;
};
void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }

class WheelConfiguration : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(WheelConfiguration, NamesWhatASpinCouldNotUse) {
    const ProblemCase& c = GetParam();
    ZephraConfigLw config;
    config.maxItemNum = c.maxItemNum;
    config.randomLoopNum = c.loops;
    // The prizes are all alike, so only their number and rate matter. Fields not set here keep
    // their defaults, which must pass the rules for the usable cases to hold.
    for (int i = 0; i < c.items; ++i) config.itemList.push_back({"100", nullptr, "", "", 1, c.rate});
    EXPECT_EQ(config.Problem().empty(), c.usable) << config.Problem();
}

// Four rates of 0.1 are usable because the draw gives the rest to the first item. NAN needs a
// check of its own, since it compares false with any bound. Turns of {5, 5} count as empty, so the
// upper end must lie above the lower.
INSTANTIATE_TEST_SUITE_P(
    Checks, WheelConfiguration,
    ::testing::Values(ProblemCase{"EightEighths", 8, 8, 0.125f, {4, 7}, true},
                      ProblemCase{"RatesShortOfOne", 4, 4, 0.1f, {4, 7}, true},
                      ProblemCase{"FewerPrizesThanSegments", 8, 7, 0.125f, {4, 7}, false},
                      ProblemCase{"NoSegments", 0, 8, 0.125f, {4, 7}, false},
                      ProblemCase{"ARateThatIsNoNumber", 2, 2, NAN, {4, 7}, false},
                      ProblemCase{"ANegativeRate", 2, 2, -0.5f, {4, 7}, false},
                      ProblemCase{"AnEmptyRangeOfTurns", 8, 8, 0.125f, {5, 5}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Values that pass as numbers but break a spin: an overflowing turn count, an animation that
// never ends (the close button stays off, the prize unpaid), a prize that takes boosters away.
struct BoundCase {
    const char* name;
    void (*change)(ZephraConfigLw&);
    // Text the message must contain; for a prize it includes the index, so the message tells which
    // entry is wrong.
    const char* namedField;
};

class WheelBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(WheelBounds, AValueBeyondItsSensibleRangeMakesTheWheelUnusableNamingTheField) {
    ZephraConfigLw config;
    config.maxItemNum = 2;
    config.randomLoopNum = {4, 7};
    config.animationDuration = 4.0f;
    config.itemList = {{"100", nullptr, "", "", 5, 0.5f}, {"105", nullptr, "", "", 1, 0.5f}};
    // The configuration must be usable before the change, or a later problem would prove nothing
    // about the changed field.
    ASSERT_EQ(config.Problem(), "");
    GetParam().change(config);
    EXPECT_NE(config.Problem().find(GetParam().namedField), std::string::npos) << config.Problem();
    std::vector<std::string> problems;
    config.CheckValues(problems);
    // One bad value gives one problem: it is not reported twice and sets off no other rule.
    EXPECT_EQ(problems.size(), 1u);
}

// The turn range rises from 2147483000 to 2147483647, so it is not empty, but 360 degrees times
// such a count does not fit an int. 2000000000 free spins do fit, so that case needs an upper
// bound.
INSTANTIATE_TEST_SUITE_P(
    Bounds, WheelBounds,
    ::testing::Values(BoundCase{"TurnsNearIntMax", [](ZephraConfigLw& c) { c.randomLoopNum = {2147483000, 2147483647}; }, "randomLoopNum"},
                      BoundCase{"AnAnimationOf1e30Seconds", [](ZephraConfigLw& c) { c.animationDuration = 1e30f; }, "animationDuration"},
                      BoundCase{"ANegativePrize", [](ZephraConfigLw& c) { c.itemList[1].rewardNum = -3; }, "itemList[1].rewardNum"},
                      BoundCase{"AHugePrize", [](ZephraConfigLw& c) { c.itemList[0].rewardNum = 2147483647; }, "itemList[0].rewardNum"},
                      BoundCase{"AHugeFreeCount", [](ZephraConfigLw& c) { c.freeNum = 2000000000; }, "freeNum"}),
    [](const auto& info) { return std::string(info.param.name); });

class ShippedWheel : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        Engine::RegisterSpriteLoaders(32);
    }
    // Load hands out plain pointers, which the test uses only before this reset.
    void TearDown() override { Engine::AssetDatabase::Reset(); }
};

TEST_F(ShippedWheel, HasEightSegmentsWhoseRatesAddUpToOneAndPaysKnownItems) {
    const auto* wheel = Engine::AssetDatabase::Load<ZephraConfigLw>("config/LuckyWheel");
    const auto* items = Engine::AssetDatabase::Load<ItemIDConfigSo>("config/ItemIDConfig");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(wheel->Problem(), "");
    EXPECT_EQ(wheel->maxItemNum, 8);
    ASSERT_EQ(wheel->itemList.size(), 8u);
    float sum = 0.0f;
    for (const ZephraItemInfo& prize : wheel->itemList) {
        sum += prize.propRate;
        // Prize ids refer to the separate item table, so an id must be known there as well.
        EXPECT_NE(items->GetItemConfigById(prize.id), nullptr) << prize.id;
        EXPECT_GT(prize.rewardNum, 0) << prize.id;
        EXPECT_TRUE(prize.icon) << prize.id;
    }
    // Problem accepts rates that fall short of one, so the sum is checked here; the tolerance
    // allows for rounding over eight float additions.
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
}

} // namespace
