/*
 * Checks what a reward payment does to the player's record, the change events and the save on
 * disk. Mission rewards go from the reward table through MissionController to the tile stack; item
 * rewards go through SendRewards into a count of the shared PlayerData, or into the stack for
 * tiles. The tests compare the values before and after with the events the fixture recorded and
 * with the record read back from the save. FileWrites counts file writes to show that a payment
 * costs no more than one save.
 */
#include "tests/game/missions/MissionTestSupport.h"

#include "engine/storage/AtomicFile.h"

#include <functional>
#include <ostream>

namespace MissionTest {
namespace {

using RewardPaymentTest = MissionFixture;

// Counts the files written atomically while it lives.
class FileWrites {
public:
    // The hook captures nothing and is set globally, so the count is static and starts again at 0
    // here. Two counters must not overlap: the second would clear the first one's count, and
    // whichever ends first removes the hook for both.
    FileWrites() {
        count_ = 0;
        Engine::SetAtomicWriteFaultHook([](Engine::AtomicWriteStep step) {
            // A file replaced, or an entry appended to a journal.
            if (step == Engine::AtomicWriteStep::CreateTemp || step == Engine::AtomicWriteStep::JournalWrite) ++count_;
            return true;
        });
    }
    ~FileWrites() { Engine::SetAtomicWriteFaultHook(nullptr); }
    int count() const { return count_; }

private:
    static inline int count_ = 0;
};

// A mission's reward, paid from a reward table of our own.
struct MissionRewardCase {
    const char* name;
    const char* tileItemId; // the id the item table gives Tile
    float amount;           // m1001's tile amount
    int expectedTiles;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const MissionRewardCase& c, std::ostream* os) {
    *os << c.name;
}

class MissionReward : public RewardPaymentTest, public ::testing::WithParamInterface<MissionRewardCase> {};

TEST_P(MissionReward, PaysTheTruncatedTileAmountOnlyForItemHundred) {
    const MissionRewardCase& c = GetParam();
    config->ItemIDConfig->ItemIdDict[ItemNameEnum::Tile].itemID = c.tileItemId;
    auto table = std::make_unique<MissionRewardsConfigSo>();
    table->MissionRewardConfigDict.rewardData["m1001"] = {{"100", c.amount}};
    // The controller gets a bare pointer while the unique_ptr keeps ownership, so the table has to
    // outlive the payment below.
    missionController->missionRewardsConfig = table.get();
    const int before = controller->CurrentNum();

    missionController->SendTileRewards();

    EXPECT_EQ(controller->CurrentNum(), before + c.expectedTiles);
    // Paying nothing must raise no stack event at all, not an event carrying 0. With 2.9 the list
    // holds the single value 2.
    EXPECT_EQ(stackChanges.ints, c.expectedTiles ? std::vector<int>{c.expectedTiles} : std::vector<int>{});
    EXPECT_EQ(SavedPlayerData()->currentTileNum, before + c.expectedTiles);
    // Puts back the id that was overwritten at the start of the test.
    config->ItemIDConfig->ItemIdDict[ItemNameEnum::Tile].itemID = "100";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionReward,
    ::testing::Values(MissionRewardCase{"TwoPointNineIsPaidAsTwo", "100", 2.9f, 2},
                      MissionRewardCase{"AnAmountOfZeroPaysNothing", "100", 0.0f, 0},
                      MissionRewardCase{"LessThanOneTilePaysNothing", "100", 0.5f, 0},
                      MissionRewardCase{"ATileItemOtherThanHundredPaysNothing", "101", 4.0f, 0},
                      MissionRewardCase{"ANegativeAmountPaysNothing", "100", -3.0f, 0},
                      MissionRewardCase{"ANonFiniteAmountPaysNothing", "100", INFINITY, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardPaymentTest, EachKindPaysItsOwnRewardFromTheShippedTable) {
    const MissionRewardsConfigSo& table = *missionController->missionRewardsConfig;
    const std::pair<const char*, std::function<void(MissionController&)>> kinds[] = {
        {"m1000", [](MissionController& m) { m.SendScoreRewards(); }},
        {"m1001", [](MissionController& m) { m.SendTileRewards(); }},
        {"m1002", [](MissionController& m) { m.SendRiverRewards(); }},
        {"m1003", [](MissionController& m) { m.SendRailWayRewards(); }}};
    for (const auto& [rewardId, send] : kinds) {
        // The cast drops the fraction just as the payment does, so the expected event value
        // matches whatever amount the shipped table holds.
        const int expected = static_cast<int>(table.GetItemRewardNum(rewardId, "100"));
        ASSERT_GT(expected, 0) << rewardId;
        // Emptied on each pass so that the check sees this kind's payment alone.
        stackChanges.ints.clear();
        send(*missionController);
        EXPECT_EQ(stackChanges.ints, std::vector<int>{expected}) << rewardId;
    }
}

TEST_F(RewardPaymentTest, TheReviveRewardPaysFifteenTiles) {
    const int before = controller->CurrentNum();
    // An explicit number is paid as given, in place of the table's amount for m1001.
    missionController->SendTileRewards(15);
    EXPECT_EQ(controller->CurrentNum(), before + 15);
    EXPECT_EQ(stackChanges.ints, std::vector<int>{15});
    EXPECT_EQ(SavedPlayerData()->currentTileNum, before + 15);
}

// An item paid through the public path into the shared record.
struct ItemCase {
    const char* name;
    const char* itemId;
    int amount;
    int32_t PlayerData::*count; // the count it changes, or null
    bool raisesAndSaves;
};

void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemPayment : public RewardPaymentTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemPayment, ChangesItsCountRaisesTheBoosterEventAndSaves) {
    const ItemCase& c = GetParam();
    std::shared_ptr<PlayerData> record = PlayerDataManager::Instance()->GetPlayerData();
    // A copy of the values, since the payment changes the object that record points to.
    const PlayerData before = *record;
    record->starNum = 41; // unsaved until the payment's save

    missionController->SendRewards(c.itemId, c.amount, record);

    // Walks the four counts to show that a payment touches just its own. With "105" and 4,
    // removerNum rises by 4 and the other three by 0; with a null count none matches, so all four
    // must stay as they were.
    for (int32_t PlayerData::*count :
         {&PlayerData::removerNum, &PlayerData::refreshNum, &PlayerData::undoNum, &PlayerData::TilePack})
        EXPECT_EQ((*record).*count, before.*count + (count == c.count ? c.amount : 0));
    EXPECT_EQ(boosterChanges.plain, c.raisesAndSaves ? 1 : 0);
    // The 41 set in memory serves as a marker: it reaches the disk only if the payment saved the
    // record. For a zero amount or an empty id the old star count must still be there.
    EXPECT_EQ(SavedPlayerData()->starNum, c.raisesAndSaves ? 41 : before.starNum);
    if (c.count) {
        EXPECT_EQ((*SavedPlayerData()).*c.count, before.*c.count + c.amount);
    }
}

// An unknown id is not treated like an empty one: it changes no count, but still raises the event
// and saves.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemPayment,
    ::testing::Values(ItemCase{"EliminateAddsRemovers", "105", 4, &PlayerData::removerNum, true},
                      ItemCase{"RefreshAddsTwoRefreshes", "106", 2, &PlayerData::refreshNum, true},
                      ItemCase{"UndoAddsUndos", "107", 1, &PlayerData::undoNum, true},
                      ItemCase{"TilePackAddsPacks", "108", 3, &PlayerData::TilePack, true},
                      ItemCase{"AnUnknownIdChangesNoCountButRaisesAndSaves", "999", 2, nullptr, true},
                      ItemCase{"AnAmountOfZeroDoesNothingAtAll", "105", 0, nullptr, false},
                      ItemCase{"AnEmptyIdDoesNothingAtAll", "", 2, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardPaymentTest, TilesPaidAsAnItemGrowTheStackInTheSavedRecord) {
    std::shared_ptr<PlayerData> record = PlayerDataManager::Instance()->GetPlayerData();
    const int before = controller->CurrentNum();
    missionController->SendRewards("100", 5, record);
    // Tiles take both routes: the stack grows and reports the 5, and the booster event is raised
    // once as for other items.
    EXPECT_EQ(controller->CurrentNum(), before + 5);
    EXPECT_EQ(stackChanges.ints, std::vector<int>{5});
    EXPECT_EQ(boosterChanges.plain, 1);
    EXPECT_EQ(SavedPlayerData()->currentTileNum, before + 5);
}

TEST_F(RewardPaymentTest, APaymentIsWrittenAsOneSaveOfTheRecord) {
    std::shared_ptr<PlayerData> record = PlayerDataManager::Instance()->GetPlayerData();
    int oneSave = 0;
    {
        // The inner block ends this counter before the next one is made, which would otherwise
        // reset the shared count.
        FileWrites writes;
        ++record->starNum; // a save that changes nothing writes nothing
        PlayerDataManager::Instance()->SavePlayerData(record, false);
        oneSave = writes.count();
    }
    // A baseline of 0 would let the comparisons below pass without a single write.
    ASSERT_GT(oneSave, 0);
    for (const char* itemId : {"100", "106"}) {
        FileWrites writes;
        missionController->SendRewards(itemId, 2, record);
        // Tiles change the stack as well as the record; if each saved on its own, the count would
        // be twice the baseline.
        EXPECT_EQ(writes.count(), oneSave) << itemId;
    }
    FileWrites writes;
    missionController->SendTileRewards();
    EXPECT_EQ(writes.count(), oneSave) << "a mission's reward";
}

TEST_F(RewardPaymentTest, ACountCannotOverflow) {
    std::shared_ptr<PlayerData> record = PlayerDataManager::Instance()->GetPlayerData();
    // One below the limit, so adding 5 would go 4 past it; the count must stop at the maximum
    // instead of wrapping to a negative number.
    record->undoNum = std::numeric_limits<int32_t>::max() - 1;
    missionController->SendRewards("107", 5, record);
    EXPECT_EQ(record->undoNum, std::numeric_limits<int32_t>::max());
}

} // namespace
} // namespace MissionTest
