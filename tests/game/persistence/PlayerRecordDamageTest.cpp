/*
 * Runs the game's save and load code against a player file with one small fault. The parameterised
 * test saves two copies of the record, puts one flaw into the newest and restarts: the game must
 * load the older copy, log an error and set the spoilt file aside. The last test leaves no older
 * copy, and there only the faulty board entry may be lost. Saving, folding and spoiling all have
 * to come before the restart, because loading is what is checked.
 */
#include "PersistenceTestSupport.h"

using Engine::LogLevel;
using Engine::PreviousCopyPath;

namespace {

// One key with three placements, each two triples of numbers joined by an underscore. The record
// keeps this text as a JSON string inside JSON, so its quotes are escaped in the file; the
// placement flaws therefore search for a piece without quotes.
constexpr const char* kBoard =
    R"({"0f8fad5b-d9cb-469f-a165-70867728950e":["0,0,0_0,0,0","1.5,0,-0.8660254_0,300,0","-1.5,0,0.8660254_0,60,0"]})";

// Swaps the first match only. A search text that is not found fails the test, so a flaw that
// changed nothing cannot pass unnoticed. EXPECT_NE does not stop the function, so the second check
// keeps replace from throwing on npos.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// One fault in the newest player file; sealed: the file as the game writes it (with its
// checksum), else as files were written before the checksum, which only the key and range rules see.
struct PlayerFlaw {
    const char* name;
    bool sealed;
    const char* from;
    const char* to;
};

// Each key flaw changes one bit of one letter, such as t to u, so the JSON still parses.
// 18446744073709551580 is 36 below 2^64 and would become -36 if cut to 32 bits; 2000000000 fits a
// signed 32-bit number, so it takes a range rule to refuse it. 13 stars instead of 12 is a
// believable count that only the checksum can give away.
const PlayerFlaw kFlaws[] = {
    {"BoardKeyFlipped", true, "\"HexTilePosDict\"", "\"HexTilePosDicu\""},
    {"MapDataKeyLowerCase", true, "\"MapData\"", "\"mapData\""},
    {"UnsealedBoardKeyFlipped", false, "\"HexTilePosDict\"", "\"HexTilePosDicu\""},
    {"UnsealedMapDataKeyLowerCase", false, "\"MapData\"", "\"mapData\""},
    {"UnsealedStarKeyFlipped", false, "\"starNum\"", "\"starNuo\""},
    {"UnsealedRedeemDateKeyFlipped", false, "\"lastDailyRedeemDate\"", "\"lastDailyRedeemDatd\""},
    {"UnsealedStackKeyFlipped", false, "\"currentTileNum\"", "\"currentTileNul\""},
    {"UnsealedHugeUnsignedStack", false, "\"currentTileNum\": 27", "\"currentTileNum\": 18446744073709551580"},
    {"UnsealedStackNoGameReaches", false, "\"currentTileNum\": 27", "\"currentTileNum\": 2000000000"},
    {"UnsealedOneBadPlacement", false, "1.5,0,-0.8660254_0,300,0", "1.5,0,-0.8660254_0,300"},
    {"StarCountOneBitOff", true, "\"starNum\": 12", "\"starNum\": 13"},
};

class PlayerRecordDamageTest : public PersistenceTest::PersistenceFixture,
                               public ::testing::WithParamInterface<PlayerFlaw> {
protected:
    // The previous copy holds the whole board, 28 tiles and 11 stars; the newest file the same
    // board, 27 tiles and 12 stars.
    void SaveTwoCopies() {
        PlayerDataManager* manager = StartGame();
        std::shared_ptr<PlayerData> player = manager->GetPlayerData();
        player->MapData.HexTilePosDict = kBoard;
        player->lastDailyRedeemDate = "2026-03-13";
        // Each folded, so that the file and its previous copy hold them (not the journal).
        player->currentTileNum = 28;
        player->starNum = 11;
        manager->SavePlayerData(player, false);
        manager->FoldPlayerRecord();
        player->currentTileNum = 27;
        player->starNum = 12;
        manager->SavePlayerData(player, false);
        manager->FoldPlayerRecord();
        // Copied by value after the last save; Spoil writes the unsealed text from it.
        newest_ = *player;
    }
    void Spoil() {
        // The good text is taken before the file is removed. Both forms hold 27 tiles and 12
        // stars, which the flaws with numbers search for.
        const std::string good = GetParam().sealed ? *Engine::ReadFile(PlayerFile()) : Engine::WriteRecordJson(newest_, 2);
        std::filesystem::remove(PlayerFile());
        WriteText(PlayerFile(), Replaced(good, GetParam().from, GetParam().to));
    }
    PlayerData newest_;
};

TEST_P(PlayerRecordDamageTest, ThePreviousCopyWithTheWholeBoardIsLoadedAndTheFileSetAside) {
    SaveTwoCopies();
    Spoil();

    Engine::ScopedLogCapture log;
    PlayerDataManager* manager = RestartGame(0);
    const std::shared_ptr<PlayerData> player = manager->GetPlayerData();
    // 28 and 11 exist only in the older copy; 27 tiles would mean the spoilt file was used after
    // all.
    EXPECT_EQ(player->currentTileNum, 28);
    EXPECT_EQ(player->starNum, 11);
    EXPECT_EQ(player->lastDailyRedeemDate, "2026-03-13");
    EXPECT_EQ(player->MapData.HexTilePosDict, std::optional<std::string>(kBoard));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SaveObjectFileName is damaged"));
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "saveData" / "0" / "SaveObjectFileName.damaged-1"));
}

INSTANTIATE_TEST_SUITE_P(Flaws, PlayerRecordDamageTest, ::testing::ValuesIn(kFlaws),
                         [](const auto& info) { return std::string(info.param.name); });

using PlayerRecordAloneTest = PersistenceTest::PersistenceFixture;

// With no previous copy, a bad entry costs only itself: the other tiles and counts stay.
TEST_F(PlayerRecordAloneTest, OneBadPlacementWithoutAPreviousCopyKeepsTheOtherTilesAndCounts) {
    PlayerDataManager* manager = StartGame();
    std::shared_ptr<PlayerData> player = manager->GetPlayerData();
    player->MapData.HexTilePosDict = kBoard;
    player->currentTileNum = 27;
    manager->SavePlayerData(player, false);
    manager->FoldPlayerRecord();
    const std::string spoilt =
        Replaced(*Engine::ReadFile(PlayerFile()), "1.5,0,-0.8660254_0,300,0", "1.5,0,-0.8660254_0,300");
    // Removing a file that does not exist is no error, so this holds whether or not one save left
    // a previous copy.
    std::filesystem::remove(PreviousCopyPath(PlayerFile()));
    std::filesystem::remove(PlayerFile());
    WriteText(PlayerFile(), spoilt);

    Engine::ScopedLogCapture log;
    manager = RestartGame(0);
    player = manager->GetPlayerData();
    EXPECT_EQ(player->currentTileNum, 27);
    const HexMapStrings::TilePositions tiles = manager->PlayerMapDataConvert(*player);
    ASSERT_EQ(tiles.size(), 1u);
    // Three placements were saved under one key; the one cut to five numbers is dropped and two
    // remain.
    EXPECT_EQ(tiles.begin()->second.size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is no valid placement"));
    // The file set aside must hold the spoilt text unchanged, byte for byte.
    EXPECT_EQ(Engine::ReadFile(temp.path() / "saveData" / "0" / "SaveObjectFileName.damaged-1"), spoilt);

    // What was written back is sound: the next start reads it without setting anything aside.
    Engine::ScopedLogCapture again;
    manager = RestartGame(0);
    EXPECT_FALSE(again.Contains(LogLevel::Error, "is no valid placement"));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "saveData" / "0" / "SaveObjectFileName.damaged-2"));
    const HexMapStrings::TilePositions kept = manager->PlayerMapDataConvert(*manager->GetPlayerData());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.begin()->second.size(), 2u);
}

} // namespace
