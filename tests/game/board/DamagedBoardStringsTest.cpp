/*
 * Feeds damaged board strings to the readers and checks that whatever still reads survives while
 * each bad part yields a message. Two tables drive parameterized tests, one for the map of tile
 * placements and one for the list of slots; a row holds exactly one fault, so the tests can demand
 * exactly one problem. Further tests pile many tiles on one place and cover the writing side,
 * where non-finite coordinates must be left out. Problems arrive in a list the test passes in, and
 * some tests look for them in a captured log too.
 */
#include "src/Scripts/Manager/HexMapManager.h"

#include "engine/core/Log.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Engine;

namespace {

constexpr const char* kVillage = "6513270e-269e-4d37-b2a7-4de452e6b438";
constexpr const char* kRiver = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Gives one member without the enclosing braces. The placements are pasted in raw, so the caller
// supplies quotes and commas and can slip in a bare 7.
std::string Entry(const char* id, const std::string& placements) { return "\"" + std::string(id) + "\":[" + placements + "]"; }
// Guid::Parse is dereferenced unchecked, so only well-formed ids may come in here. A design that
// loses all its placements has to be omitted, since the maps are compared whole.
HexMapManager::TilePositions Kept(std::initializer_list<std::pair<const char*, std::vector<std::string>>> entries) {
    HexMapManager::TilePositions map;
    for (const auto& [id, placements] : entries) map[*Guid::Parse(id)] = placements;
    return map;
}

// A board string with one bad entry beside good ones: the good ones are kept, the bad one
// reported.
struct DamagedMap {
    const char* name;
    std::string json;
    HexMapManager::TilePositions kept;
    // A fragment of the message, searched for in the problem list and in the log, so the wording
    // around it is free to change.
    const char* reported;
};

// In PositionTakenTwice the river tile differs from the village tile in id and angle, yet
// "0,0,0_0,60,0" is dropped: the position alone decides. Its second placement at 1,0,0 stays.
const DamagedMap kDamagedMaps[] = {
    {"KeyNotATileId", "{" + Entry(kVillage, "\"0,0,0_0,0,0\"") + ",\"not-a-guid\":[\"1,0,0_0,0,0\"]}",
     Kept({{kVillage, {"0,0,0_0,0,0"}}}), "\"not-a-guid\" is not a tile id"},
    {"ValueNotAList", "{" + Entry(kVillage, "\"0,0,0_0,0,0\"") + ",\"" + kRiver + "\":\"1,0,0_0,0,0\"}",
     Kept({{kVillage, {"0,0,0_0,0,0"}}}), "are no list"},
    {"PlacementNotAString", "{" + Entry(kVillage, "\"0,0,0_0,0,0\",7") + "}", Kept({{kVillage, {"0,0,0_0,0,0"}}}),
     "\"7\", is no valid placement"},
    {"PositionInfinite", "{" + Entry(kVillage, "\"0,0,0_0,0,0\",\"inf,0,0_0,0,0\"") + "}",
     Kept({{kVillage, {"0,0,0_0,0,0"}}}), "\"inf,0,0_0,0,0\", is no valid placement"},
    {"AngleNotANumber", "{" + Entry(kVillage, "\"1,0,0_0,nan,0\"") + "," + Entry(kRiver, "\"0,0,0_0,0,0\"") + "}",
     Kept({{kRiver, {"0,0,0_0,0,0"}}}), "\"1,0,0_0,nan,0\", is no valid placement"},
    {"PositionFarOff", "{" + Entry(kVillage, "\"0,0,0_0,0,0\",\"1E+30,0,0_0,0,0\"") + "}",
     Kept({{kVillage, {"0,0,0_0,0,0"}}}), "is no valid placement"},
    {"AngleOutOfRange", "{" + Entry(kVillage, "\"0,0,0_0,0,0\",\"1,0,0_0,7200,0\"") + "}",
     Kept({{kVillage, {"0,0,0_0,0,0"}}}), "is no valid placement"},
    {"PositionTakenTwice", "{" + Entry(kVillage, "\"0,0,0_0,0,0\"") + "," + Entry(kRiver, "\"0,0,0_0,60,0\",\"1,0,0_0,0,0\"") + "}",
     Kept({{kVillage, {"0,0,0_0,0,0"}}, {kRiver, {"1,0,0_0,0,0"}}}), "stands where a tile stands already"},
    {"NoObject", "[\"0,0,0_0,0,0\"]", {}, "the map is no JSON object"},
};

class DamagedMapTest : public ::testing::TestWithParam<DamagedMap> {};

TEST_P(DamagedMapTest, KeepsEveryEntryThatReadsAndReportsTheRest) {
    ScopedLogCapture log;
    HexMapStrings::Problems problems;
    EXPECT_EQ(HexMapManager::JsonStringToMapData(GetParam().json, &problems), GetParam().kept);
    // Has to be an ASSERT, because problems[0] below would read past the end of an empty list.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(GetParam().reported), std::string::npos) << problems[0];
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().reported));
}

INSTANTIATE_TEST_SUITE_P(Strings, DamagedMapTest, ::testing::ValuesIn(kDamagedMaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardStringLimitsTest, AHundredTilesAtOnePlaceKeepTheFirst) {
    std::string placements = "\"2,0,0_0,0,0\"";
    // Adds 99 placements with angles 60, 120, 180, 240, 300, 0 and round again, so both exact
    // repeats and turned copies of the first are refused.
    for (int i = 1; i < 100; ++i) placements += ",\"2,0,0_0," + std::to_string(60 * (i % 6)) + ",0\"";
    HexMapStrings::Problems problems;
    const auto kept = HexMapStrings::MapFromJson("{" + Entry(kVillage, placements) + "}", problems);
    EXPECT_EQ(kept, Kept({{kVillage, {"2,0,0_0,0,0"}}}));
    EXPECT_EQ(problems.size(), 99u);
}

struct DamagedSlots {
    const char* name;
    std::string json;
    const char* reported;
};

// 1.5 is exact in a float, so the result can be compared with ==.
constexpr const char* kGoodSlot = R"({"x":1.5,"y":0.0,"z":0.0})";

// The slot number counts from 0 in the input, bad entries included. 1e39 is a fine JSON number and
// double but exceeds the largest float, about 3.4e38.
const DamagedSlots kDamagedSlots[] = {
    {"CoordinateBeyondFloat", std::string("[") + kGoodSlot + R"(,{"x":1e39,"y":0.0,"z":0.0}])", "slot 1"},
    {"CoordinateAsText", std::string("[") + R"({"x":"NaN","y":0.0,"z":0.0},)" + kGoodSlot + "]", "slot 0"},
    {"CoordinateMissing", std::string("[") + kGoodSlot + R"(,{"x":1.0,"y":0.0}])", "slot 1"},
    {"EntryNotAnObject", std::string("[") + kGoodSlot + ",[1,0,0]]", "slot 1"},
};

class DamagedSlotsTest : public ::testing::TestWithParam<DamagedSlots> {};

TEST_P(DamagedSlotsTest, KeepsEverySlotThatReadsAndReportsTheRest) {
    HexMapStrings::Problems problems;
    // Each row holds the same good slot, before or after the bad one, so one expected list serves
    // them all.
    EXPECT_EQ(HexMapStrings::IndicatorsFromJson(GetParam().json, problems), (std::vector<glm::vec3>{{1.5f, 0.0f, 0.0f}}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(GetParam().reported), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Strings, DamagedSlotsTest, ::testing::ValuesIn(kDamagedSlots),
                         [](const auto& info) { return std::string(info.param.name); });

class BoardWriterTest : public EngineTest::WorldTest {};

TEST_F(BoardWriterTest, NonFiniteValuesAreNeverWritten) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    ScopedLogCapture log;
    const std::string slots = HexMapManager::HexIndicatorToJsonString({{1.0f, 0.0f, 0.0f}, {kNaN, 0.0f, 0.0f}, {0.0f, 0.0f, -kInf}});
    HexMapStrings::Problems problems;
    EXPECT_EQ(HexMapStrings::IndicatorsFromJson(slots, problems), (std::vector<glm::vec3>{{1.0f, 0.0f, 0.0f}}));
    // Reading back without a problem shows that the two bad slots were left out, not written in a
    // form the reader has to reject.
    EXPECT_TRUE(problems.empty()) << slots;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "2 slots are off the board"));

    HexMapManager registry;
    GameObject* tile = GameObject::Create("Tile");
    // The id is well formed, so only the infinite position can be the ground for refusing the
    // tile.
    tile->transform()->SetPosition({kInf, 0.0f, 0.0f});
    registry.AddToHexTilePosDict(*Guid::Parse(kVillage), *tile->transform());
    EXPECT_TRUE(registry.GetHexTilePosDict().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is off the board; it is not recorded"));
}

} // namespace
