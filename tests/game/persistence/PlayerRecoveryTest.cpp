/*
 * Checks what the game loads when a record file is truncated, overwritten, emptied or gone. Each
 * recovery test saves twice, so that the file and its previous copy differ, spoils the file and
 * restarts: the previous copy must be used, or a new record if that copy was removed too. The
 * values saved are chosen so that the one read back tells which source it came from. A second
 * fixture writes a slot list without slot 0 before the first start and checks that playing and
 * saving still work.
 */
#include "PersistenceTestSupport.h"

using Engine::LogLevel;
using Engine::PreviousCopyPath;

namespace {

// A way the player's or the settings file can be spoilt: its text replaced, or the file gone.
struct Damage {
    const char* name;
    // An empty string and nullopt are different cases: the first leaves a file of no bytes, the
    // second no file at all.
    std::optional<std::string> (*damage)(const std::string& good); // nullopt: the file is removed
};

// Truncated cuts the last 9 characters, so the text must be longer than that. WrongRecordType is
// well-formed JSON of another record type, so parsing alone does not reveal it.
const Damage kDamages[] = {
    {"Truncated",
     [](const std::string& good) -> std::optional<std::string> { return good.substr(0, good.size() - 9); }},
    {"Garbage",
     [](const std::string&) -> std::optional<std::string> { return "PK\x03\x04 zip, not a record"; }},
    {"WrongRecordType",
     [](const std::string&) -> std::optional<std::string> { return Engine::WriteRecordJson(MapData{}); }},
    {"Empty", [](const std::string&) -> std::optional<std::string> { return std::string(); }},
    {"Missing", [](const std::string&) -> std::optional<std::string> { return std::nullopt; }},
};

class PlayerRecoveryTest : public PersistenceTest::PersistenceFixture,
                           public ::testing::WithParamInterface<Damage> {
protected:
    void Spoil(const std::filesystem::path& path) {
        const std::optional<std::string> spoilt = GetParam().damage(Engine::ReadFile(path).value_or(""));
        if (spoilt) {
            WriteText(path, *spoilt);
        } else {
            std::filesystem::remove(path);
        }
    }
    bool IsMissingCase() const { return std::string(GetParam().name) == "Missing"; }

    // The player file holds 19 tiles; its previous copy 20.
    void SaveTwoPlayerRecords() {
        PlayerDataManager* manager = StartGame();
        std::shared_ptr<PlayerData> player = manager->GetPlayerData();
        // Each folded, so that the file and its previous copy hold them (not the journal).
        player->currentTileNum = 20;
        manager->SavePlayerData(player, false);
        manager->FoldPlayerRecord();
        // The same shared player object is changed and saved again; the second fold moves the
        // record with 20 tiles into the previous copy.
        player->currentTileNum = 19;
        manager->SavePlayerData(player, false);
        manager->FoldPlayerRecord();
    }

    // The settings file has music and vibration off; its previous copy only music.
    void SaveTwoSettingRecords() {
        PlayerDataManager* manager = StartGame();
        SettingData settings = manager->GetSettingData();
        // Works on its own copy of the settings, so a change counts only once SaveSetting gets it.
        // There is no fold step here: the second save alone leaves the first one as the previous
        // copy.
        settings.isMusicOn = false;
        manager->SaveSetting(settings);
        settings.isVibrate = false;
        manager->SaveSetting(settings);
    }
};

TEST_P(PlayerRecoveryTest, PlayerRecordFallsBackToThePreviousCopy) {
    SaveTwoPlayerRecords();
    Spoil(PlayerFile());

    Engine::ScopedLogCapture log;
    PlayerDataManager* manager = RestartGame();
    EXPECT_EQ(manager->GetPlayerData()->currentTileNum, 20);
    // A missing file is not logged as an error while the previous copy loads, and there is nothing
    // to set aside. The other kinds log exactly one error and keep the spoilt file.
    EXPECT_EQ(log.Count(LogLevel::Error), IsMissingCase() ? 0 : 1);
    EXPECT_EQ(std::filesystem::exists(temp.path() / "saveData" / "0" / "SaveObjectFileName.damaged-1"),
              !IsMissingCase());
}

TEST_P(PlayerRecoveryTest, PlayerRecordWithoutAPreviousCopyStartsAsANewPlayer) {
    SaveTwoPlayerRecords();
    std::filesystem::remove(PreviousCopyPath(PlayerFile()));
    Spoil(PlayerFile());

    Engine::ScopedLogCapture log;
    // Has to be set before the restart, which enters the current day in the new record. The first
    // day is 2026-03-14, so three days later gives the 2026-03-17 expected below.
    Engine::Clock::SetNow(kFirstDay.AddDays(3));
    PlayerDataManager* manager = RestartGame();
    const std::shared_ptr<PlayerData> player = manager->GetPlayerData();
    // Neither 19 nor 20: nothing of the two saved records may come back.
    EXPECT_EQ(player->currentTileNum, 36);
    EXPECT_EQ(player->version, "1.4.2");
    // With no copy left even the Missing case logs an error, unlike in the test above.
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "the player record is missing or unreadable; starting a new one"));
    // The new record is saved at once, with the start-up's entry for today.
    const std::optional<PlayerData> onDisk = ReadRecordFromDisk<PlayerData>(PlayerFile());
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(*onDisk, *player);
    // A single entry shows that the date list was started afresh and not carried over.
    EXPECT_EQ(onDisk->DebugData.dateList, std::vector<std::string>{"2026-03-17"});
}

TEST_P(PlayerRecoveryTest, SettingsRecordFallsBackToThePreviousCopy) {
    SaveTwoSettingRecords();
    Spoil(SettingFile());

    PlayerDataManager* manager = RestartGame();
    const SettingData settings = manager->GetSettingData();
    EXPECT_FALSE(settings.isMusicOn);
    // Vibration was on only in the first save, so this rules out the newest file; music off is the
    // change that save made.
    EXPECT_TRUE(settings.isVibrate);
}

TEST_P(PlayerRecoveryTest, SettingsRecordWithoutAPreviousCopyStartsAtItsDefaults) {
    SaveTwoSettingRecords();
    std::filesystem::remove(PreviousCopyPath(SettingFile()));
    Spoil(SettingFile());

    Engine::ScopedLogCapture log;
    PlayerDataManager* manager = RestartGame();
    EXPECT_EQ(manager->GetSettingData(), SettingData{});
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "the settings record is missing or unreadable; starting a new one"));
    // The record read is an optional, so a file that is missing or does not load compares unequal
    // and fails here too.
    EXPECT_EQ(ReadRecordFromDisk<SettingData>(SettingFile()), SettingData{});
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerRecoveryTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Slot lists that read but from which slot 0 is gone (and no slot 0 folder is on disk): the
// game makes its slot again, and what the player does from then on is saved.
struct ListWithoutSlotZero {
    const char* name;
    const char* json;
};

// In both lists currID is already above 0, so a slot numbered from it would not be slot 0.
const ListWithoutSlotZero kListsWithoutSlotZero[] = {
    {"OnlySlotOne",
     R"({"$type":"SaveSlotManagerData","currID":2,"SaveSlotList":[{"$type":"SaveSlot","saveID":1,"lastSaveTime":"2026-03-14 09:00:00"}]})"},
    {"EmptyAfterNumbersWereHandedOut", R"({"$type":"SaveSlotManagerData","currID":3,"SaveSlotList":[]})"},
};

class NoSlotZeroTest : public PersistenceTest::PersistenceFixture, public ::testing::WithParamInterface<ListWithoutSlotZero> {};

TEST_P(NoSlotZeroTest, TheGameMakesItsSlotAgainAndSaves) {
    std::filesystem::create_directories(temp.path() / "saveData");
    // The list must be in place before StartGame, so that the first start already meets it.
    WriteText(temp.path() / "saveData" / "SlotManagerData", GetParam().json);
    PlayerDataManager* manager = StartGame();
    const std::shared_ptr<PlayerData> player = manager->GetPlayerData();
    ASSERT_NE(player, nullptr);
    // No player record exists yet, so the slot made again begins with a new player's tiles.
    EXPECT_EQ(player->currentTileNum, PlayerData::kStartTileNum);
    player->currentTileNum = 20;
    manager->SavePlayerData(player, false);
    ASSERT_TRUE(std::filesystem::exists(PlayerFile()));

    manager = RestartGame();
    // Nothing was folded after the save, so 20 may come from the file or the journal; what counts
    // is that the restart finds it.
    EXPECT_EQ(manager->GetPlayerData()->currentTileNum, 20);
}

INSTANTIATE_TEST_SUITE_P(Lists, NoSlotZeroTest, ::testing::ValuesIn(kListsWithoutSlotZero),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

