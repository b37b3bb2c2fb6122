/*
 * Follows the player and settings records from their creation on the first run, through saves and
 * restarts, and checks how the manager reacts to the stored login state. Tests start the game
 * through the fixture, act on the manager and often read the file straight from disk, so that a
 * value held only in memory cannot pass for a saved one. Stored strings, version and clock must be
 * set before the start that is meant to see them.
 */
#include "PersistenceTestSupport.h"

#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/Scripts/Manager/HexMapManager.h"

using CorvoStudio::Frame::_01_Base::GameConst;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::LanguageType;
using CorvoStudio::Frame::_03_System::SaveManager;

namespace {

class PlayerDataManagerTest : public PersistenceTest::PersistenceFixture {};

TEST_F(PlayerDataManagerTest, FirstRunCreatesSlotZeroWithANewPlayersRecords) {
    StartGame();

    ASSERT_EQ(SaveManager::GetAllSaveSlots().size(), 1u);
    EXPECT_EQ(SaveManager::GetAllSaveSlots()[0].saveID, 0);
    const std::optional<PlayerData> player = ReadRecordFromDisk<PlayerData>(PlayerFile());
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(player->version, "1.4.2");
    EXPECT_EQ(player->currentTileNum, 36);
    EXPECT_EQ(player->TilePack, 3);
    EXPECT_EQ(player->removerNum, 3);
    EXPECT_EQ(player->refreshNum, 3);
    EXPECT_EQ(player->undoNum, 3);
    EXPECT_EQ(player->starNum, 0);
    EXPECT_EQ(player->dailyRewardsRedeemTimes, 0);
    EXPECT_EQ(player->lastDailyRedeemDateTime, 0);
    EXPECT_FALSE(player->startGuideFinish);
    EXPECT_FALSE(player->boosterGuideFinish);
    EXPECT_FALSE(player->gameConnectionScoreGuideFinish);
    EXPECT_EQ(player->MapData.HexTilePosDict, std::nullopt);
    EXPECT_EQ(player->MapData.HexIndicatorList, std::nullopt);
    // The first frame adds an entry for the current day with a count of 0. The date comes from the
    // fixture's fixed clock, not from the machine.
    EXPECT_EQ(player->DebugData.dateList, std::vector<std::string>{"2026-03-14"});
    EXPECT_EQ(player->DebugData.countList, std::vector<int32_t>{0});

    const std::optional<SettingData> settings = ReadRecordFromDisk<SettingData>(SettingFile());
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->CurrentLanguageType, LanguageType::Chinese);
    EXPECT_TRUE(settings->isVibrate);
    EXPECT_TRUE(settings->isMusicOn);
    EXPECT_TRUE(settings->isSoundFxOn);
}

TEST_F(PlayerDataManagerTest, RecordsExistBeforeAnyComponentsFirstFrame) {
    PlayerDataManager* manager = StartGame(0);

    const std::optional<PlayerData> player = ReadRecordFromDisk<PlayerData>(PlayerFile());
    ASSERT_TRUE(player.has_value());
    // With 0 frames only Awake has run, so the record is on disk but the day's entry is not in it
    // yet.
    EXPECT_TRUE(player->DebugData.dateList.empty());
    EXPECT_TRUE(std::filesystem::exists(SettingFile()));
    // The first run's record is the shared one.
    EXPECT_EQ(manager->GetPlayerData(), manager->playerData);
}

TEST_F(PlayerDataManagerTest, SecondRunRecreatesNothingAndGetsTheSavedValuesBack) {
    PlayerDataManager* manager = StartGame();
    std::shared_ptr<PlayerData> player = manager->GetPlayerData();
    player->starNum = 17;
    player->currentTileNum = 8;
    player->MapData.HexTilePosDict = "{}";
    manager->SavePlayerData(player, false);
    SettingData settings = manager->GetSettingData();
    settings.isMusicOn = false;
    manager->SaveSetting(settings);

    // Both change before the restart to tell old data from new. The record must keep the version
    // it was created with, while the next day adds a second date after the first.
    Engine::Application::SetVersion("9.9.9");
    Engine::Clock::SetNow(kFirstDay.AddDays(1));
    manager = RestartGame();

    EXPECT_EQ(SaveManager::GetAllSaveSlots().size(), 1u);
    // The public member holds the record only in the run that creates it. After a restart it is
    // null, so callers have to go through GetPlayerData.
    EXPECT_EQ(manager->playerData, nullptr);
    const std::shared_ptr<PlayerData> reloaded = manager->GetPlayerData();
    EXPECT_EQ(reloaded->version, "1.4.2");
    EXPECT_EQ(reloaded->starNum, 17);
    EXPECT_EQ(reloaded->currentTileNum, 8);
    EXPECT_EQ(reloaded->MapData.HexTilePosDict, "{}");
    EXPECT_EQ(reloaded->DebugData.dateList, (std::vector<std::string>{"2026-03-14", "2026-03-15"}));
    EXPECT_FALSE(manager->GetSettingData().isMusicOn);
}

TEST_F(PlayerDataManagerTest, EveryHolderSharesOnePlayerRecord) {
    PlayerDataManager* manager = StartGame();
    const std::shared_ptr<PlayerData> first = manager->GetPlayerData();
    const std::shared_ptr<PlayerData> second = manager->GetPlayerData();
    ASSERT_EQ(first, second);

    first->undoNum = 0;
    EXPECT_EQ(second->undoNum, 0);
    // A save by any holder writes the change.
    manager->SavePlayerData(second, false);
    EXPECT_EQ(ReadRecordFromDisk<PlayerData>(PlayerFile())->undoNum, 0);
}

TEST_F(PlayerDataManagerTest, SettingsAreReadAfreshOnEveryFetch) {
    PlayerDataManager* manager = StartGame();
    SettingData mine = manager->GetSettingData();
    mine.isSoundFxOn = false;
    // Settings come back as a copy, unlike the shared player record, so the change in mine stays
    // invisible until SaveSetting writes it.
    EXPECT_TRUE(manager->GetSettingData().isSoundFxOn);

    manager->SaveSetting(mine);
    EXPECT_FALSE(manager->GetSettingData().isSoundFxOn);
}

TEST_F(PlayerDataManagerTest, DebugCountsAddUpUnderOneEntryPerDate) {
    PlayerDataManager* manager = StartGame();
    for (int i = 0; i < 3; ++i)
        manager->AddDebugDateCount("2026-03-14", 1);
    manager->AddDebugDateCount("2026-03-10", 2);

    // The start-up already made the entry for the 14th with 0, so three calls of 1 give 3. The
    // earlier date is appended after it, not sorted in.
    const DebugData expected{{"2026-03-14", "2026-03-10"}, {3, 2}};
    EXPECT_EQ(manager->GetDebugDate(), expected);
    EXPECT_EQ(ReadRecordFromDisk<PlayerData>(PlayerFile())->DebugData, expected);
}

TEST_F(PlayerDataManagerTest, DebugCountsSurviveListsOfUnequalLength) {
    PlayerDataManager* manager = StartGame();
    manager->GetPlayerData()->DebugData = {{"a", "b", "c"}, {5}};
    manager->AddDebugDateCount("c", 4);
    // "c" is the third date but there is only one count. The counts are first filled up with zeros
    // to 5, 0, 0, and then 4 is added to the third.
    EXPECT_EQ(manager->GetDebugDate(), (DebugData{{"a", "b", "c"}, {5, 0, 4}}));
}

struct StartupCase {
    const char* name;
    const char* privacy; // nullptr: never set
    const char* compliance;
    bool panelShown;
    bool sdksStarted;
    friend void PrintTo(const StartupCase& row, std::ostream* out) { *out << row.name; }
};

class StartupCheckTest : public PersistenceTest::PersistenceFixture,
                         public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupCheckTest, ShowsThePopupUnlessBothChecksPassed) {
    // Must be stored before StartGame, because the check is made during start-up. A null leaves
    // the key unset, which differs from storing a failed result.
    if (GetParam().privacy) SaveManager::SetString(GameConst::CheckPrivacyPopup, GetParam().privacy);
    if (GetParam().compliance) SaveManager::SetString(GameConst::CheckAntiAddiction, GetParam().compliance);
    StartGame();
    EXPECT_EQ(LoginPanelShown(), GetParam().panelShown);
    EXPECT_EQ(SdksStarted(), GetParam().sdksStarted);
}

// The value with a trailing space shows that the comparison is exact. In each row the panel and
// the SDKs are opposites: the SDKs start only when no panel is needed.
INSTANTIATE_TEST_SUITE_P(
    Values, StartupCheckTest,
    ::testing::Values(StartupCase{"NothingStored", nullptr, nullptr, true, false},
                      StartupCase{"PrivacyPassedComplianceFailed", "PrivacyPopupPass", "AntiAddictionFail", true, false},
                      StartupCase{"PrivacyRejected", "PrivacyPopupReject", "AntiAddictionPass", true, false},
                      StartupCase{"ComplianceNeverChecked", "PrivacyPopupPass", nullptr, true, false},
                      StartupCase{"PrivacyNotExact", "PrivacyPopupPass ", "AntiAddictionPass", true, false},
                      StartupCase{"BothPassed", "PrivacyPopupPass", "AntiAddictionPass", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDataManagerTest, LoginEventsReachItUntilItIsDestroyed) {
    // Both checks pass at start-up, so the panel is hidden and its later appearance can only come
    // from the event.
    SaveManager::SetString(GameConst::CheckPrivacyPopup, GameConst::PrivacyPopupPass);
    SaveManager::SetString(GameConst::CheckAntiAddiction, GameConst::AntiAddictionPass);
    PlayerDataManager* manager = StartGame();
    ASSERT_FALSE(LoginPanelShown());
    account->calls.clear();
    EventManager* events = EventManager::Instance();
    ASSERT_NE(events, nullptr);

    SaveManager::SetString(GameConst::UserId, "open-id-42");
    events->EventTrigger(GameConst::LoginSuccess);
    // The handler reads the stored id when the event arrives. With an empty id nothing may be
    // started, so the two events together leave a single StartCompliance call.
    SaveManager::SetString(GameConst::UserId, "");
    events->EventTrigger(GameConst::LoginSuccess);
    EXPECT_EQ(account->calls, (std::vector<std::string>{"StartCompliance open-id-42"}));
    events->EventTrigger(GameConst::AntiAddictionFail);
    EXPECT_TRUE(LoginPanelShown());

    // Hidden again, or the final check would find the panel left over from the event above.
    CorvoStudio::Frame::_02_Manager::UIManager::Instance()->HidePanel(loginPanelTemplate.Get());
    account->calls.clear();
    // A usable id is put back; with the empty one, the missing call would prove nothing about the
    // destroyed manager.
    SaveManager::SetString(GameConst::UserId, "open-id-42");
    // Destroys the object at once rather than later in a frame, so its handlers must be gone
    // before the next event. The manager pointer must not be used after this.
    Engine::Object::DestroyImmediate(manager->gameObject());
    events->EventTrigger(GameConst::LoginSuccess);
    events->EventTrigger(GameConst::AntiAddictionFail);
    EXPECT_TRUE(account->calls.empty());
    EXPECT_FALSE(LoginPanelShown());
}

TEST_F(PlayerDataManagerTest, WithoutAVersionOrAMapRegistryNothingIsFilledIn) {
    Engine::Application::SetVersion("");
    PlayerDataManager* manager = StartGame();
    const std::shared_ptr<PlayerData> player = manager->GetPlayerData();
    EXPECT_EQ(player->version, "");
    player->MapData.HexTilePosDict = "set by the caller";
    // True asks for the map string to be taken from the map registry. The scene has none, so the
    // caller's string must be kept and not replaced by an empty one.
    manager->SavePlayerData(player, true);
    EXPECT_EQ(ReadRecordFromDisk<PlayerData>(PlayerFile())->MapData.HexTilePosDict, "set by the caller");
    EXPECT_TRUE(manager->PlayerMapDataConvert(PlayerData{}).empty());
}

TEST_F(PlayerDataManagerTest, MapStringsGoThroughTheMapRegistry) {
    PlayerDataManager* manager = StartGame();
    const Engine::Guid id = *Engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    auto* registry = Engine::GameObject::Create("HexMapManager")->AddComponent<HexMapManager>();
    registry->SetHexTilePosDict(HexMapStrings::TilePositions{{id, {"0,0,0_0,60,0"}}});
    const std::shared_ptr<PlayerData> player = manager->GetPlayerData();

    player->MapData.HexTilePosDict = "set by the caller";
    manager->SavePlayerData(player, false);
    EXPECT_EQ(ReadRecordFromDisk<PlayerData>(PlayerFile())->MapData.HexTilePosDict, "set by the caller");
    // The same record is saved twice and only the flag differs: false writes the string as it
    // stands, true replaces it with the registry's positions.
    manager->SavePlayerData(player, true);
    EXPECT_EQ(ReadRecordFromDisk<PlayerData>(PlayerFile())->MapData.HexTilePosDict,
              "{\"0f8fad5b-d9cb-469f-a165-70867728950e\":[\"0,0,0_0,60,0\"]}");

    // Reading the saved string back must give the registry's own dictionary, so the text form
    // loses nothing.
    EXPECT_EQ(manager->PlayerMapDataConvert(*player), registry->GetHexTilePosDict());
    EXPECT_TRUE(manager->PlayerMapDataConvert(PlayerData{}).empty());
}

} // namespace
