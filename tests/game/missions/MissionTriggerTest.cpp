/*
 * Drives the mission controller with placement events and checks when a mission starts and which
 * target it asks for. The base fixture silences the kinds a test does not use, and each test then
 * sets its own chance, target table and threshold before raising the first event. One
 * parameterized suite follows progress over a series of placements, the other checks the target
 * and stage of a single base-tile mission. Results are read straight after each event, so the
 * controller must have handled it by the time the trigger call returns.
 */
#include "tests/game/missions/MissionTestSupport.h"

#include <algorithm>
#include <ostream>

namespace MissionTest {
namespace {

// The score kind alone: the other kinds never reach their thresholds.
class MissionTriggerTest : public MissionFixture {
protected:
    // The parent's SetUp must run first, because it fetches the controller whose settings are
    // overwritten here. With a zero multiplier the target is the table entry itself: 10 * 0 + 10 =
    // 10.
    void SetUp() override {
        MissionFixture::SetUp();
        missionController->ScoreMissionSetting = {10};
        missionController->ScoreMissionTriggerNum = 10;
        missionController->Multiply = {0.0f, 0.0f};
        missionController->BaseTileMissionTriggerNum = 1000;
        missionController->RiverTileMissionTriggerNum = 1000;
        missionController->RailWayTileMissionTriggerNum = 1000;
    }
};

struct TriggerCase {
    const char* name;
    float chance;
    // The three lists run in parallel and need the same length, since the test indexes all of them
    // by placement.
    std::vector<int> placements;
    // Progress after each placement, and whether a mission runs then.
    std::vector<int> progress;
    std::vector<bool> running;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// TriggerCase.
void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.name;
}

// The parent is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ScoreMissionTrigger : public MissionTriggerTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(ScoreMissionTrigger, PilesUpToTheThresholdThenDropsToZero) {
    const TriggerCase& c = GetParam();
    missionController->MissionTriggerNum_ScoreRate = c.chance;
    for (size_t i = 0; i < c.placements.size(); ++i) {
        Connect(c.placements[i]);
        EXPECT_EQ(missionController->currentScore, c.progress[i]) << "after placement " << i + 1;
        EXPECT_EQ(missionController->isInScoreMissionProcess, c.running[i]) << "after placement " << i + 1;
    }
    // Becomes 1 if a mission runs after some placement and 0 otherwise. Three placements with a
    // running mission still mean one announcement.
    const size_t started = static_cast<size_t>(std::count(c.running.begin(), c.running.end(), true) > 0);
    EXPECT_EQ(missions.events.size(), started);
}

// In the first case 4 + 4 + 3 = 11 reaches 10, so progress drops to 0, the mission starts, and the
// later 4 and 6 are ignored. With chance 0 the same 11 drops to 0 without a mission, so counting
// resumes: 6, then 6 + 5 = 11 and 0 again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreMissionTrigger,
    ::testing::Values(TriggerCase{"StartsOnTheThirdOfFourFourThreeAndThenAddsNothing",
                                  1.0f,
                                  {4, 4, 3, 4, 6},
                                  {4, 8, 0, 0, 0},
                                  {false, false, true, true, true}},
                      TriggerCase{"WithChanceZeroStillDropsToZeroAtTheThreshold",
                                  0.0f,
                                  {4, 4, 3, 6, 5},
                                  {4, 8, 0, 6, 0},
                                  {false, false, false, false, false}},
                      TriggerCase{"AnEventBelowTheThresholdStartsNothing", 1.0f, {9}, {9}, {false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionTriggerTest, TheAnnouncementCarriesTheTargetAndItsOwnEventName) {
    missionController->MissionTriggerNum_ScoreRate = 1.0f;
    // Exactly 10 is enough: the threshold is inclusive.
    Connect(10);
    ASSERT_EQ(missions.events, (std::vector<std::string>{"OnScoreMissionSetTrigger"}));
    EXPECT_EQ(missions.targets, (std::vector<int>{10}));
    EXPECT_EQ(missionController->targetScore, 10);
}

TEST_F(MissionTriggerTest, AnEmptyTargetTableStartsNoMission) {
    missionController->MissionTriggerNum_ScoreRate = 1.0f;
    missionController->ScoreMissionSetting.clear();
    // 12 passes the threshold, so progress is still used up although there is no target to draw.
    Connect(12);
    EXPECT_FALSE(missionController->isInScoreMissionProcess);
    EXPECT_TRUE(missions.events.empty());
    EXPECT_EQ(missionController->currentScore, 0);
}

TEST_F(MissionTriggerTest, TheKindsRunIndependently) {
    missionController->MissionTriggerNum_ScoreRate = 1.0f;
    missionController->BaseTileMissionSetting = {3};
    missionController->BaseTileMissionTriggerNum = 2;
    missionController->MissionTriggerNum_BaseRate = 1.0f;
    Connect(10);
    PlaceBaseTile();
    EXPECT_EQ(missionController->currentBaseTileNum, 1)
        << "a running score mission does not hold base tiles back";
    // The second tile reaches the threshold of 2 while the score mission is still running.
    PlaceBaseTile();
    EXPECT_EQ(missions.events,
              (std::vector<std::string>{"OnScoreMissionSetTrigger", "OnBaseTileMissionSetTrigger"}));
    EXPECT_EQ(missions.targets, (std::vector<int>{10, 3}));
}

// Base-tile missions that start at once, drawn from the table at the stage.
struct TargetCase {
    const char* name;
    std::vector<int> table;
    // Both components are equal in every case, so the expected target is a single number.
    glm::vec2 multiply;
    int placedTiles;
    int stageBefore;
    int expectedTarget;
    int expectedStage;
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class TargetDraw : public MissionTriggerTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetDraw, IsTheStagesBaseTimesTheMultiplierPlusTheBase) {
    const TargetCase& c = GetParam();
    missionController->BaseTileMissionSetting = c.table;
    missionController->Multiply = c.multiply;
    missionController->BaseTileMissionTriggerNum = 1;
    missionController->MissionTriggerNum_BaseRate = 1.0f;
    missionController->currentBaseTileStage = c.stageBefore;
    // The stage depends on this count of placed tiles and not on the event's payload, so it must
    // be set before the event is raised.
    registry->baseTiles = c.placedTiles;
    PlaceBaseTile();
    ASSERT_EQ(missions.targets.size(), 1u);
    EXPECT_EQ(missions.targets[0], c.expectedTarget);
    EXPECT_EQ(missionController->currentBaseTileStage, c.expectedStage);
}

// The target is base * multiplier + base, cut to a whole number and at least 1: 10 * 0.35 + 10 =
// 13.5 gives 13, and 5 * -1 + 5 = 0 gives 1. The stage moves on at 36 and 72 placed tiles but not
// at 35. From stage 1 of a two-entry table it returns to 0, and a stage of 7 also becomes 0, not 7
// modulo 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetDraw,
    ::testing::Values(TargetCase{"MultiplyZeroKeepsTheBase", {5}, {0.0f, 0.0f}, 3, 0, 5, 0},
                      TargetCase{"MultiplyOneDoublesTheBase", {5}, {1.0f, 1.0f}, 3, 0, 10, 0},
                      TargetCase{"TheProductIsTruncated", {10}, {0.35f, 0.35f}, 3, 0, 13, 0},
                      TargetCase{
                          "AWholeStackOfPlacedTilesMovesTheStageOn", {5, 8}, {0.0f, 0.0f}, 36, 0, 8, 1},
                      TargetCase{"OtherCountsKeepTheStage", {5, 8}, {0.0f, 0.0f}, 35, 0, 5, 0},
                      TargetCase{"PastTheLastStageItStartsOver", {5, 8}, {0.0f, 0.0f}, 72, 1, 5, 0},
                      TargetCase{"AStageOutOfRangeIsBroughtBack", {5, 8}, {0.0f, 0.0f}, 3, 7, 5, 0},
                      TargetCase{"ATargetBelowOneAsksForOne", {5}, {-1.0f, -1.0f}, 3, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace MissionTest
