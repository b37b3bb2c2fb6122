/*
 * Covers the two kinds of data kept outside save slots: settings records, one file each, and
 * single values stored under a key. Settings are read from their file at every load, so changes to
 * a loaded record stay with the caller until it is saved. Keyed values are checked across a
 * restart and live in a database file in the data folder.
 */
#include "SaveTestSupport.h"

#include "src/CorvoStudio/Frame/03_System/01_Save/SettingsData.h"

#include <cmath>

using CorvoStudio::Frame::_03_System::SaveManager;
using CorvoStudio::Frame::_03_System::SettingsData;
using SaveTest::FilledRecord;
using SaveTest::SampleRecord;

namespace {

class SettingsTest : public SaveTest::SaveStoreFixture {};

TEST_F(SettingsTest, TypedLoadReadsTheFileThatTypedSaveWrites) {
    SaveManager::SaveSetting(FilledRecord("settings", 4));
    // Without a name, the save uses the record's type name as the file name; the named load below
    // reaches the same file.
    EXPECT_EQ(SaveTest::ReadRecordFromDisk<SampleRecord>(SettingFile("SampleRecord")),
              FilledRecord("settings", 4));
    Restart();
    EXPECT_EQ(SaveManager::LoadSetting<SampleRecord>(), FilledRecord("settings", 4));
    EXPECT_EQ(SaveManager::LoadSetting<SampleRecord>("SampleRecord"), FilledRecord("settings", 4));
}

TEST_F(SettingsTest, EveryLoadIsAFreshCopyOfTheFile) {
    SaveManager::SaveSetting(FilledRecord("v1", 1), "Prefs");
    std::optional<SampleRecord> first = SaveManager::LoadSetting<SampleRecord>("Prefs");
    ASSERT_TRUE(first.has_value());
    // Changes only this copy: the next load still gives the count 1 from the file.
    first->count = 50;
    EXPECT_EQ(SaveManager::LoadSetting<SampleRecord>("Prefs")->count, 1);

    // No cache: a change on disk shows at the next load.
    SaveTest::WriteText(SettingFile("Prefs"), Engine::WriteRecordJson(FilledRecord("v2", 2)));
    EXPECT_EQ(SaveManager::LoadSetting<SampleRecord>("Prefs"), FilledRecord("v2", 2));
}

TEST_F(SettingsTest, AMissingFileLoadsAsNone) {
    // A file that was not written is an ordinary result, not an error.
    EXPECT_EQ(SaveManager::LoadSetting<SampleRecord>("Nothing"), std::nullopt);
}

TEST_F(SettingsTest, FrameworkSettingsRecordStartsAtZeroAndRoundTrips) {
    // The values are matched by position, so reordering the members of SettingsData affects this
    // line and the next.
    EXPECT_EQ(SettingsData{}, (SettingsData{0.0f, 0.0f, false, {}, false}));
    // 0.25 and 0.75 are exact in binary, so the comparison does not depend on rounding.
    const SettingsData changed{0.25f, 0.75f, true, CorvoStudio::Frame::_02_Manager::LanguageType::Thai, true};
    SaveManager::SaveSetting(changed);
    EXPECT_EQ(SaveManager::LoadSetting<SettingsData>(), changed);
}

class KeyValueTest : public SaveTest::SaveStoreFixture {};

TEST_F(KeyValueTest, KeysNeverSetReadAsDefaults) {
    // Nothing is set before these reads, and one key is asked for as all three types.
    for (const char* key : {"CheckPrivacyPopup", "UserId", "2026-03-14", "UI_StartPanel"}) {
        // The streamed key shows which one failed.
        EXPECT_EQ(SaveManager::GetString(key), "") << key;
        EXPECT_EQ(SaveManager::GetInt(key), 0) << key;
        EXPECT_EQ(SaveManager::GetFloat(key), 0.0f) << key;
    }
}

TEST_F(KeyValueTest, ValuesPersistAcrossRunsInTheDataFolder) {
    SaveManager::SetString("UserName", "玩家 one");
    SaveManager::SetInt("ZephraLuckyWheel01TotalCount", 12);
    SaveManager::SetFloat("Volume", 0.3f);
    // Drops what is in memory, so the values below have to survive in storage.
    Restart();
    EXPECT_EQ(SaveManager::GetString("UserName"), "玩家 one");
    EXPECT_EQ(SaveManager::GetInt("ZephraLuckyWheel01TotalCount"), 12);
    EXPECT_EQ(SaveManager::GetFloat("Volume"), 0.3f);
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "prefs.sqlite"));
}

} // namespace
