/*
 * Checks a store of placement strings that keeps its map JSON, and that JSON as a quoted string
 * literal, up to date through each change. One test applies a chain of additions, removals,
 * restores and a clear to a single store, and after each step compares both texts with ones built
 * from scratch. The other settles which of several equal placements a removal takes.
 */
#include "src/Scripts/Manager/KeptTilePositions.h"

#include "engine/reflect/Json.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The GUIDs sort as river, village, rail. Starting from the village, the steps can therefore
// insert an entry both before and after an existing one in the text.
const Engine::Guid kVillage = *Engine::Guid::Parse("6513270e-269e-4d37-b2a7-4de452e6b438");
const Engine::Guid kRiver = *Engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
const Engine::Guid kRail = *Engine::Guid::Parse("ffffffff-0000-4000-8000-000000000001");

// Every way the board changes, one after another: after each step the kept text and its
// literal must equal the map JSON and its string written from scratch.
TEST(KeptTilePositionsTest, KeptTextEqualsAFullRebuildAfterEveryChange) {
    KeptTilePositions kept;
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // Each step works on the state left by the one before, so their order matters: a removal that
    // should succeed relies on an earlier addition, and the two that should fail name placements
    // absent at that point.
    const Step steps[] = {
        {"empty", [] {}},
        {"first placement", [&] { kept.Add(kVillage, "0,0,0_0,0,0"); }},
        {"second of the same design", [&] { kept.Add(kVillage, "1.5,0,-0.8660254_0,300,0"); }},
        {"a design ordered before it", [&] { kept.Add(kRiver, "1.5,0,0.8660254_0,60,0"); }},
        {"a design ordered after it", [&] { kept.Add(kRail, "-1.5,0,0.8660254_0,120,0"); }},
        {"third of a design", [&] { kept.Add(kVillage, "3,0,0_0,0,0"); }},
        {"undo of the last placement", [&] { EXPECT_TRUE(kept.Remove(kVillage, "3,0,0_0,0,0")); }},
        {"eliminate from the middle of a list", [&] { EXPECT_TRUE(kept.Remove(kVillage, "0,0,0_0,0,0")); }},
        {"eliminate the only tile of a design",
         [&] { EXPECT_TRUE(kept.Remove(kRiver, "1.5,0,0.8660254_0,60,0")); }},
        {"remove what is not placed", [&] { EXPECT_FALSE(kept.Remove(kRail, "9,0,0_0,0,0")); }},
        {"remove under a design without entry", [&] { EXPECT_FALSE(kept.Remove(kRiver, "0,0,0_0,0,0")); }},
        {"placement after removals", [&] { kept.Add(kRiver, "0,0,1.732051_0,180,0"); }},
        {"restore of a stored board",
         [&] {
             kept.Replace({{kRail, {"0,0,0_0,0,0", "1.5,0,0.8660254_0,0,0"}}, {kVillage, {"3,0,0_0,240,0"}}});
         }},
        {"restore holding an empty list",
         [&] {
             // Whether the empty entry stays is not fixed here; the text only has to agree with
             // what Positions() reports.
             kept.Replace({{kRiver, {}}, {kVillage, {"0,0,0_0,0,0"}}});
         }},
        {"give up", [&] { kept.Clear(); }},
        {"new game's first placement", [&] { kept.Add(kRail, "0,0,0_0,60,0"); }},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(kept.Json(), HexMapStrings::MapToJson(kept.Positions())) << step.name;
        // Dumping the JSON text as a string value adds the outer quotes and escapes the inner
        // ones, which is the form the literal has to match.
        EXPECT_EQ(kept.Literal(), Engine::Json(kept.Json()).dump()) << step.name;
    }
    // The loop compares the store only with itself, so this fixes the actual content: after the
    // clear, nothing but the last placement may remain.
    EXPECT_EQ(kept.Positions(), (HexMapStrings::TilePositions{{kRail, {"0,0,0_0,60,0"}}}));
}

// Equal placements of one design: only the first goes, as the registry takes back one tile.
TEST(KeptTilePositionsTest, RemoveTakesOutOnlyTheFirstEqualPlacement) {
    KeptTilePositions kept;
    kept.Add(kVillage, "0,0,0_0,0,0");
    kept.Add(kVillage, "1,0,0_0,0,0");
    kept.Add(kVillage, "0,0,0_0,0,0");
    ASSERT_TRUE(kept.Remove(kVillage, "0,0,0_0,0,0"));
    // The order tells which one went. Taking the last equal entry would leave "0,0,0_0,0,0" in
    // front.
    EXPECT_EQ(kept.Positions().at(kVillage), (std::vector<std::string>{"1,0,0_0,0,0", "0,0,0_0,0,0"}));
    EXPECT_EQ(kept.Json(), HexMapStrings::MapToJson(kept.Positions()));
}

} // namespace
