/*
 * Checks the tables that map item kinds to ids and pictures, and missions to reward amounts. The
 * first tests fill tables in memory to pin down lookups, duplicates and bad amounts; the
 * ShippedTables tests load the game's own configs through the asset database, which is reset after
 * each one. The last test covers how an item kind is read from and written to JSON by name.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Sprite.h"
#include "src/Scripts/GameTypes.h"
#include "src/Scripts/SO/ItemIDConfigSo.h"
#include "src/Scripts/SO/MissionRewardsConfigSo.h"

#include <cmath>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ItemIDConfigSo, FindsIdsByKindAndItemsById) {
    ItemIDConfigSo table;
    // Undo is entered before Coin, yet the lookup by "107" must return Coin's entry, so "first"
    // means the table's own order, not the order of insertion.
    table.ItemIdDict[ItemNameEnum::Undo] = {"107", nullptr};
    table.ItemIdDict[ItemNameEnum::Tile] = {"100", nullptr};
    table.ItemIdDict[ItemNameEnum::Coin] = {"107", nullptr}; // the same id twice: the first kind wins

    EXPECT_EQ(table.GetItemIDByEnum(ItemNameEnum::Tile), "100");
    EXPECT_EQ(table.GetItemIDByEnum(ItemNameEnum::Remover), std::nullopt);
    ASSERT_NE(table.GetItemConfigById("107"), nullptr);
    // Comparing addresses shows that the result points into the dictionary rather than at a copy.
    EXPECT_EQ(table.GetItemConfigById("107"), &table.ItemIdDict.at(ItemNameEnum::Coin));
    EXPECT_EQ(table.GetItemConfigById("10"), nullptr) << "ids compare whole";
}

TEST(MissionRewardsConfigSo, ListsEveryItemButReadsTheFirstAmount) {
    MissionRewardsConfigSo table;
    // "105" stands twice: the id list keeps both entries in their order, while the amount is 1,
    // neither the later 2 nor the sum 3.
    table.MissionRewardConfigDict.rewardData["d3"] = {{"105", 1.0f}, {"100", 4.0f}, {"105", 2.0f}};

    EXPECT_EQ(table.GetItemIdByMissionID("d3"), (std::vector<std::string>{"105", "100", "105"}));
    EXPECT_EQ(table.GetItemRewardNum("d3", "105"), 1.0f);
    EXPECT_EQ(table.GetItemRewardNum("d3", "106"), 0.0f) << "an item the reward lacks";
    EXPECT_EQ(table.GetItemIdByMissionID("m9999"), std::nullopt);
    // An unknown mission and a missing item both read as 0; the id list above tells them apart by
    // returning nullopt.
    EXPECT_EQ(table.GetItemRewardNum("m9999", "100"), 0.0f);
}

TEST(MissionRewardsConfigSo, AnAmountThatIsNoCountReadsAsZero) {
    MissionRewardsConfigSo table;
    table.MissionRewardConfigDict.rewardData["m1000"] = {{"100", NAN}, {"105", -2.0f}, {"106", 3.5f}};
    EXPECT_EQ(table.GetItemRewardNum("m1000", "100"), 0.0f);
    EXPECT_EQ(table.GetItemRewardNum("m1000", "105"), 0.0f);
    // A fraction passes through unrounded here; cutting it to whole tiles happens when the reward
    // is paid.
    EXPECT_EQ(table.GetItemRewardNum("m1000", "106"), 3.5f);
}

// An amount the counts cannot take (it would overflow them, or take items away) keeps the whole
// table from loading, with the field named; what it configures is then off.
TEST(MissionRewardsConfigSo, AmountsOutsideZeroTo9999AreNamedAsOutOfRange) {
    MissionRewardsConfigSo table;
    table.MissionRewardConfigDict.rewardData["d1001"] = {{"100", 5.0f}, {"105", 2147483647.0f}};
    // These four entries and d1001's second one make the five problems: too large, negative,
    // fractional and not a number. The limits 0 and 9999 themselves pass, as m1000 shows.
    table.MissionRewardConfigDict.rewardData["d1002"] = {{"100", 3e38f}, {"106", -1.0f}, {"107", 2.5f}, {"108", NAN}};
    table.MissionRewardConfigDict.rewardData["m1000"] = {{"100", 0.0f}, {"100", 9999.0f}};
    std::vector<std::string> problems;
    table.CheckValues(problems);
    ASSERT_EQ(problems.size(), 5u);
    // rfind with position 0 tests for a prefix, so the message has to open with the field's path,
    // including the zero-based entry index.
    EXPECT_EQ(problems[0].rfind("MissionRewardConfigDict.rewardData.d1001[1].rewardNum: ", 0), 0u) << problems[0];
    for (const char* where : {"d1002[0]", "d1002[1]", "d1002[2]", "d1002[3]"}) {
        const bool named = std::any_of(problems.begin(), problems.end(),
                                       [where](const std::string& p) { return p.find(where) != std::string::npos; });
        EXPECT_TRUE(named) << where;
    }
}

class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        Engine::RegisterSpriteLoaders(32);
    }
    void TearDown() override { Engine::AssetDatabase::Reset(); }
};

TEST_F(ShippedTables, TheItemTableGivesTheFiveItemsTheirIdsAndPictures) {
    auto* items = Engine::AssetDatabase::Load<ItemIDConfigSo>("config/ItemIDConfig");
    ASSERT_NE(items, nullptr);
    const std::pair<ItemNameEnum, const char*> kPaid[] = {{ItemNameEnum::Tile, "100"},
                                                          {ItemNameEnum::Remover, "105"},
                                                          {ItemNameEnum::Refresher, "106"},
                                                          {ItemNameEnum::Undo, "107"},
                                                          {ItemNameEnum::TilePack, "108"}};
    for (const auto& [kind, id] : kPaid) {
        EXPECT_EQ(items->GetItemIDByEnum(kind), id);
        const ItemConfig* item = items->GetItemConfigById(id);
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->ItemSprite) << id << " has no picture";
        EXPECT_GT(item->ItemSprite->widthPixels(), 0) << id;
    }
}

TEST_F(ShippedTables, EveryMissionRewardPaysTiles) {
    auto* rewards = Engine::AssetDatabase::Load<MissionRewardsConfigSo>("config/MissionRewards");
    ASSERT_NE(rewards, nullptr);
    // At least 1, because a payment drops the fraction and a smaller amount would pay nothing.
    for (const char* id : {"m1000", "m1001", "m1002", "m1003"})
        EXPECT_GE(rewards->GetItemRewardNum(id, "100"), 1.0f) << id;
}

TEST(ItemNameEnumCodec, ReadsKindsByNameAndRefusesOthers) {
    Engine::CodecContext context;
    ItemNameEnum kind{};
    EXPECT_TRUE(Engine::FieldCodec<ItemNameEnum>::Read(Engine::Json("TilePack"), kind, context));
    EXPECT_EQ(kind, ItemNameEnum::TilePack);
    EXPECT_EQ(Engine::FieldCodec<ItemNameEnum>::Write(ItemNameEnum::Refresher, context),
              Engine::Json("Refresher"));
    EXPECT_FALSE(Engine::FieldCodec<ItemNameEnum>::Read(Engine::Json("Gold"), kind, context));
    EXPECT_FALSE(Engine::FieldCodec<ItemNameEnum>::Read(Engine::Json(5), kind, context));
    // The refusal of the number 5 came later, so the error text must still hold the earlier bad
    // name.
    EXPECT_NE(context.error.find("Gold"), std::string::npos);
}

} // namespace
