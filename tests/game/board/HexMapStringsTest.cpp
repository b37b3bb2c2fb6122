/*
 * Pins the exact text the board uses for saving: a tile's placement string, the map JSON that
 * lists those strings under each design's GUID, and the indicator list JSON that holds slot
 * positions. The writers are compared with literal expected strings, then the readers are fed
 * those strings or the writers' own output, so both directions must agree. Malformed input has to
 * come back as a null or empty result together with a logged error. The indicator writer keeps
 * texts between calls, so one test feeds it several lists in a fixed order.
 */
#include "src/Scripts/Manager/HexMapManager.h"

#include "engine/core/Log.h"
#include "engine/math/Euler.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class HexMapStringsTest : public EngineTest::WorldTest {};

// The river GUID starts with 0f and sorts before the village GUID at 65, which lets the map test
// see the order of keys in the JSON.
const Guid kVillage = *Guid::Parse("6513270e-269e-4d37-b2a7-4de452e6b438");
const Guid kRiver = *Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");

TEST_F(HexMapStringsTest, PlacementStringWritesPositionAndTurn) {
    struct Case {
        glm::vec3 position;
        float turnDegrees;
        const char* expected;
    };
    // The turn is written in the range from 0 up to 360, so -60 reads 300. Numbers keep seven
    // significant digits and switch to an exponent when very small or large: 12345678 becomes
    // 1.234568E+07. A negative zero loses its sign here, unlike in the indicator JSON.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, 0.0f, "0,0,0_0,0,0"},
        {{0.0f, 0.0f, 0.0f}, 120.0f, "0,0,0_0,120,0"},
        {{1.5f, 0.0f, -0.8660254f}, -60.0f, "1.5,0,-0.8660254_0,300,0"},
        {{0.00001f, -0.0f, 12345678.0f}, 0.0f, "1E-05,0,1.234568E+07_0,0,0"},
    };
    // One tile serves all the cases, since each case overwrites both its position and its
    // rotation.
    GameObject* tile = GameObject::Create("Tile");
    for (const Case& c : cases) {
        tile->transform()->SetPosition(c.position);
        tile->transform()->SetRotation(QuatFromEulerDegrees({0.0f, c.turnDegrees, 0.0f}));
        EXPECT_EQ(HexMapManager::TransFormToString(*tile->transform()), c.expected);
    }
}

TEST_F(HexMapStringsTest, ParseTransformReadsEitherHalf) {
    // The flag picks the half: false gives the position before the underscore, true the Euler
    // angles after it.
    EXPECT_EQ(HexMapManager::ParseTransform("1.5,0,-2_0,300,0", false), glm::vec3(1.5f, 0.0f, -2.0f));
    EXPECT_EQ(HexMapManager::ParseTransform("1.5,0,-2_0,300,0", true), glm::vec3(0.0f, 300.0f, 0.0f));
    EXPECT_EQ(HexMapManager::ParseTransform("1E-05,0,1.234568E+07_0,0,0", false), glm::vec3(1e-5f, 0.0f, 1.234568e7f));

    ScopedLogCapture log;
    // The shapes refused are empty text, a missing half, too few or too many numbers, a third
    // half, a letter and an empty last number. The position is what is asked for each time, so
    // "1,2,3_0,0," shows that a bad rotation half spoils the whole string.
    for (const char* malformed : {"", "1,2,3", "1,2_3,4,5", "1,2,3_4,5,6_7,8,9", "a,0,0_0,0,0", "1,2,3,4_0,0,0", "1,2,3_0,0,"})
        EXPECT_FALSE(HexMapManager::ParseTransform(malformed, false)) << malformed;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a placement string"));
}

TEST_F(HexMapStringsTest, MapJsonRoundTrips) {
    HexMapManager::TilePositions map;
    map[kVillage] = {"0,0,0_0,120,0", "1,0,0_0,0,0"};
    map[kRiver] = {"0.5,0,0.8660254_0,300,0"};
    const std::string json = HexMapStrings::MapToJson(map);
    // The river entry comes first although it was added second, because keys follow GUID order.
    // Inside a list the placements keep the order in which they were added.
    EXPECT_EQ(json, "{\"0f8fad5b-d9cb-469f-a165-70867728950e\":[\"0.5,0,0.8660254_0,300,0\"],"
                    "\"6513270e-269e-4d37-b2a7-4de452e6b438\":[\"0,0,0_0,120,0\",\"1,0,0_0,0,0\"]}");
    EXPECT_EQ(HexMapManager::JsonStringToMapData(json), map);
    EXPECT_EQ(HexMapStrings::MapToJson({}), "{}");
    EXPECT_TRUE(HexMapManager::JsonStringToMapData("{}").empty());
}

TEST_F(HexMapStringsTest, MalformedMapJsonReadsEmptyWithAnError) {
    // Each text breaks at a different depth: no JSON at all, an array as the root, a key that is
    // no GUID, a value that is no list, and a list item that is no string.
    for (const char* malformed : {"", "[]", "{\"not-a-guid\":[]}", "{\"6513270e-269e-4d37-b2a7-4de452e6b438\":\"x\"}",
                                  "{\"6513270e-269e-4d37-b2a7-4de452e6b438\":[1]}"}) {
        // A new capture for each input makes every one of them log its own error; one shared
        // capture would pass after the first.
        ScopedLogCapture log;
        EXPECT_TRUE(HexMapManager::JsonStringToMapData(malformed).empty()) << malformed;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "saved map")) << malformed;
    }
}

TEST_F(HexMapStringsTest, IndicatorListJsonWritesTheNormalisedForm) {
    EXPECT_EQ(HexMapManager::HexIndicatorToJsonString({}), "[]");
    // For 1.5 along x the magnitude is 1.5, its square 2.25 and the nested normal (1,0,0). The
    // zero vector has no direction and gets no nested object.
    EXPECT_EQ(HexMapManager::HexIndicatorToJsonString({{0.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}}),
              "[{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"magnitude\":0.0,\"sqrMagnitude\":0.0},"
              "{\"x\":1.5,\"y\":0.0,\"z\":0.0,\"normalized\":{\"x\":1.0,\"y\":0.0,\"z\":0.0,\"magnitude\":1.0,"
              "\"sqrMagnitude\":1.0},\"magnitude\":1.5,\"sqrMagnitude\":2.25}]");
    // A unit vector is its own normal: no nested object.
    EXPECT_EQ(HexMapManager::HexIndicatorToJsonString({{0.0f, 0.0f, -1.0f}}),
              "[{\"x\":0.0,\"y\":0.0,\"z\":-1.0,\"magnitude\":1.0,\"sqrMagnitude\":1.0}]");
}

// Slot texts are kept from one list to the next: each save must still write each slot's own
// text, for slots that stayed, moved in, repeat, or differ only in the sign of a zero.
TEST_F(HexMapStringsTest, IndicatorListJsonOfSuccessiveListsIsEachListsOwn) {
    const std::string origin = "{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"magnitude\":0.0,\"sqrMagnitude\":0.0}";
    const std::string back = "{\"x\":0.0,\"y\":0.0,\"z\":-1.0,\"magnitude\":1.0,\"sqrMagnitude\":1.0}";
    const std::string minusZero = "{\"x\":-0.0,\"y\":0.0,\"z\":0.0,\"magnitude\":0.0,\"sqrMagnitude\":0.0}";
    struct Case {
        const char* name;
        std::vector<glm::vec3> slots;
        std::string expected;
    };
    // The order of the cases is part of the test, since each list meets the texts left by the
    // lists before it. In the fourth, -0.0 and 0.0 compare equal as floats yet must be written
    // differently, so a lookup by plain float equality would give one slot the other's text.
    const Case cases[] = {
        {"first list", {{0.0f, 0.0f, 0.0f}}, "[" + origin + "]"},
        {"a slot added", {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}}, "[" + back + "," + origin + "]"},
        {"a slot twice", {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}}, "[" + back + "," + back + "]"},
        {"a zero of the other sign", {{-0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, "[" + minusZero + "," + origin + "]"},
        {"a slot left out two lists ago", {{0.0f, 0.0f, -1.0f}}, "[" + back + "]"},
        {"no slot", {}, "[]"},
    };
    for (const Case& c : cases) EXPECT_EQ(HexMapManager::HexIndicatorToJsonString(c.slots), c.expected) << c.name;
}

TEST_F(HexMapStringsTest, IndicatorListJsonRoundTripsPositions) {
    // Positions must come back exactly equal, so values such as 0.1 and -3.3, which have no exact
    // binary form, need enough digits in the text to restore the same float.
    const std::vector<glm::vec3> slots{{0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.8660254f}, {-1.0f, 0.0f, 1.7320508f}, {0.1f, 0.0f, -3.3f}};
    EXPECT_EQ(HexMapManager::JsonStringToHexIndicator(HexMapManager::HexIndicatorToJsonString(slots)), slots);
    EXPECT_TRUE(HexMapManager::JsonStringToHexIndicator("[]").empty());

    ScopedLogCapture log;
    EXPECT_TRUE(HexMapManager::JsonStringToHexIndicator("[{\"x\":1.0,\"y\":0.0}]").empty());
    EXPECT_TRUE(HexMapManager::JsonStringToHexIndicator("{}").empty());
    // One error for the slot without z and one for the object given in place of an array.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

} // namespace
