/*
 * Tests how SaveManager recovers when a record, a settings file or the slot list is spoilt,
 * missing or at odds with the slot folders. The usual path is to save good data, overwrite the
 * file with bad text, restart to drop the state in memory, then load and check the result, the log
 * and the file set aside. Records fall back to the previous copy, or load as none when there is no
 * good copy. The slot list has no such fallback in these tests: it is rebuilt from the numbered
 * folders, and new slot numbers continue above the highest one found.
 */
#include "SaveTestSupport.h"

#include "engine/core/Log.h"

using CorvoStudio::Frame::_03_System::SaveManager;
using Engine::LogLevel;
using Engine::PreviousCopyPath;
using SaveTest::AsideOf;
using SaveTest::FilledRecord;
using SaveTest::ReadRecordFromDisk;
using SaveTest::ReadText;
using SaveTest::SampleRecord;
using SaveTest::WriteText;

namespace {

using SlotRecord = SaveManager::SaveSlotManagerData;

// A way a file on disk can be spoilt; damage turns the good text into the spoilt one.
struct Damage {
    const char* name;
    // A plain function pointer, so the table's lambdas cannot capture; those that need no good
    // text ignore the argument.
    std::string (*damage)(const std::string& good);
};

// Every test of the suite runs once per row. Truncated keeps the first half, so 400 bytes become
// 200. Garbage passes the length 21 to take in the literal's closing zero byte as well.
// WrongRecordType is well-formed text of another record type, so a syntax check alone would accept
// it. NestedTooDeep has balanced brackets and is only about 120 KB, so neither its size nor a
// missing bracket gives it away.
const Damage kDamages[] = {
    {"Truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"Garbage", [](const std::string&) { return std::string("\x7f\x01 {{ not a record ]", 21); }},
    {"WrongRecordType", [](const std::string&) { return Engine::WriteRecordJson(SaveTest::OtherRecord{}); }},
    {"Empty", [](const std::string&) { return std::string(); }},
    // Small, but nested far deeper than any record: the parser's tree could exhaust the stack.
    {"NestedTooDeep",
     [](const std::string&) { return "{\"$type\": " + std::string(60000, '[') + std::string(60000, ']') + "}"; }},
};

class SaveRecoveryTest : public SaveTest::SaveStoreFixture, public ::testing::WithParamInterface<Damage> {
protected:
    // Spoils the file and returns the spoilt text.
    std::string Spoil(const std::filesystem::path& path) {
        // The damage works on the text now on disk; a file that cannot be read counts as empty.
        const std::string spoilt = GetParam().damage(ReadText(path).value_or(""));
        WriteText(path, spoilt);
        return spoilt;
    }
};

TEST_P(SaveRecoveryTest, SlotRecordFallsBackToThePreviousCopy) {
    SaveManager::CreateSaveSlot();
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("older", 1)), "Record", 0);
    // Two saves are needed: the second makes "newer" the current file and leaves "older" as the
    // previous copy.
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("newer", 2)), "Record", 0);
    const std::string spoilt = Spoil(SlotFile(0, "Record"));
    Restart();

    // The capture starts before the load, because the load is what finds the damage and logs it.
    Engine::ScopedLogCapture log;
    const auto loaded = SaveManager::LoadObject<SampleRecord>("Record", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, FilledRecord("older", 1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "set aside as Record.damaged-1"));
    EXPECT_EQ(ReadText(AsideOf(SlotFile(0, "Record"))), spoilt);
    // The good copy is back in place for the next run.
    EXPECT_EQ(ReadRecordFromDisk<SampleRecord>(SlotFile(0, "Record")), FilledRecord("older", 1));
    // A second restart proves that the recovery lasted and was not just held in memory.
    Restart();
    EXPECT_EQ(*SaveManager::LoadObject<SampleRecord>("Record", 0), FilledRecord("older", 1));
}

TEST_P(SaveRecoveryTest, SlotRecordWithoutAPreviousCopyLoadsAsNone) {
    SaveManager::CreateSaveSlot();
    // A single save leaves no earlier version to fall back to, so the result must be null and not
    // a partly filled record.
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("only", 1)), "Record", 0);
    const std::string spoilt = Spoil(SlotFile(0, "Record"));
    Restart();

    Engine::ScopedLogCapture log;
    EXPECT_EQ(SaveManager::LoadObject<SampleRecord>("Record", 0), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(ReadText(AsideOf(SlotFile(0, "Record"))), spoilt);

    // The slot works on: a new save is kept, and a second damage is set aside under a new name.
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("again", 2)), "Record", 0);
    // Removed so that the second damage has no fallback either; remove does not fail if there is
    // no such file.
    std::filesystem::remove(PreviousCopyPath(SlotFile(0, "Record")));
    Spoil(SlotFile(0, "Record"));
    Restart();
    EXPECT_EQ(SaveManager::LoadObject<SampleRecord>("Record", 0), nullptr);
    // The first file set aside must still hold its own text, which shows that the second did not
    // overwrite it.
    EXPECT_EQ(ReadText(AsideOf(SlotFile(0, "Record"))), spoilt);
    EXPECT_TRUE(std::filesystem::exists(AsideOf(SlotFile(0, "Record"), 2)));
}

TEST_P(SaveRecoveryTest, BothCopiesSpoiltAreBothSetAside) {
    SaveManager::CreateSaveSlot();
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("older", 1)), "Record", 0);
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("newer", 2)), "Record", 0);
    // Break the shared link first so that each copy is spoilt on its own.
    const std::string previousText = *ReadText(PreviousCopyPath(SlotFile(0, "Record")));
    std::filesystem::remove(PreviousCopyPath(SlotFile(0, "Record")));
    WriteText(PreviousCopyPath(SlotFile(0, "Record")), GetParam().damage(previousText));
    Spoil(SlotFile(0, "Record"));
    Restart();

    EXPECT_EQ(SaveManager::LoadObject<SampleRecord>("Record", 0), nullptr);
    EXPECT_TRUE(std::filesystem::exists(AsideOf(SlotFile(0, "Record"))));
    // The previous copy is set aside under a name made from its own path, so the two spoilt files
    // do not collide.
    EXPECT_TRUE(std::filesystem::exists(AsideOf(PreviousCopyPath(SlotFile(0, "Record")))));
}

TEST_P(SaveRecoveryTest, SettingsRecordFallsBackToThePreviousCopy) {
    SaveManager::SaveSetting(FilledRecord("older", 1), "Prefs");
    SaveManager::SaveSetting(FilledRecord("newer", 2), "Prefs");
    const std::string spoilt = Spoil(SettingFile("Prefs"));

    // There is no Restart here, so an answer of "newer" from memory would fail. The second load
    // below must find "older" again, although the spoilt file has been moved away by then.
    EXPECT_EQ(SaveManager::LoadSetting<SampleRecord>("Prefs"), FilledRecord("older", 1));
    EXPECT_EQ(ReadText(AsideOf(SettingFile("Prefs"))), spoilt);
    EXPECT_EQ(SaveManager::LoadSetting<SampleRecord>("Prefs"), FilledRecord("older", 1));
}

TEST_P(SaveRecoveryTest, SettingsRecordWithoutAPreviousCopyLoadsAsNone) {
    SaveManager::SaveSetting(FilledRecord("only", 1), "Prefs");
    Spoil(SettingFile("Prefs"));

    // Settings report a missing record as nullopt, where slot records give a null pointer.
    EXPECT_EQ(SaveManager::LoadSetting<SampleRecord>("Prefs"), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(AsideOf(SettingFile("Prefs"))));
}

TEST_P(SaveRecoveryTest, SlotListIsRebuiltFromTheSlotFolders) {
    // Creates slots 0, 1 and 2. Slot 1 gets no record and so has no folder, which is why the
    // rebuilt list holds 0 and 2.
    for (int i = 0; i < 3; ++i)
        SaveManager::CreateSaveSlot();
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("zero", 0)), "Record", 0);
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("two", 2)), "Record", 2);
    const std::string spoilt = Spoil(SlotManagerFile());
    Restart();

    Engine::ScopedLogCapture log;
    std::vector<int32_t> ids;
    // This first use of the slot list after the restart sets off the rebuild.
    for (const auto& slot : SaveManager::GetAllSaveSlots())
        ids.push_back(slot.saveID);
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "rebuilt the slot list from 2 slot folders"));
    EXPECT_EQ(ReadText(AsideOf(SlotManagerFile())), spoilt);
    EXPECT_EQ(*SaveManager::LoadObject<SampleRecord>("Record", 2), FilledRecord("two", 2));
    // Numbers go on above every folder found, and the rebuilt list is on disk.
    EXPECT_EQ(SaveManager::CreateSaveSlot().saveID, 3);
    const auto onDisk = ReadRecordFromDisk<SlotRecord>(SlotManagerFile());
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->currID, 4);
    EXPECT_EQ(onDisk->SaveSlotList.size(), 3u);
}

// GoogleTest builds test names from these strings, so each must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, SaveRecoveryTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

class SlotListRebuildTest : public SaveTest::SaveStoreFixture {};

TEST_F(SlotListRebuildTest, AMissingSlotListWithSlotFoldersIsRebuilt) {
    std::filesystem::create_directories(SaveDir() / "5");
    // With 5 and 12 the expected order is numeric; sorted as text, "12" would come first.
    std::filesystem::create_directories(SaveDir() / "12");
    // Not slot folders: a leading zero, not a number, a plain file, a number too big to follow.
    std::filesystem::create_directories(SaveDir() / "07");
    std::filesystem::create_directories(SaveDir() / "abc");
    // The largest int32_t: one more than this would not fit the type of saveID.
    std::filesystem::create_directories(SaveDir() / "2147483647");
    WriteText(SaveDir() / "9", "a file");

    Engine::ScopedLogCapture log;
    std::vector<int32_t> ids;
    for (const auto& slot : SaveManager::GetAllSaveSlots())
        ids.push_back(slot.saveID);
    EXPECT_EQ(ids, (std::vector<int32_t>{5, 12}));
    // A list that is merely missing is logged as a warning, while a spoilt or contradictory one is
    // an error.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "rebuilt the slot list from 2 slot folders"));
    EXPECT_EQ(SaveManager::CreateSaveSlot().saveID, 13);
}

} // namespace

// A slot list that reads but does not match the slot folders, beside an intact slot 0.
struct UntrustedList {
    const char* name;
    const char* json;
    const char* why;
};

// Each text is well-formed, so only a comparison with the folders or within the list can reject
// it. In NextNumberTaken, currID is 0 while slot 0 is listed, so the next new slot would share its
// folder. OnlySlotOne lists a slot without a folder and omits the one that has the record.
const UntrustedList kUntrustedLists[] = {
    {"NoSlot", R"({"$type":"SaveSlotManagerData","currID":1,"SaveSlotList":[]})", "leaves out the slot folder 0"},
    {"OnlySlotOne",
     R"({"$type":"SaveSlotManagerData","currID":2,"SaveSlotList":[{"$type":"SaveSlot","saveID":1,"lastSaveTime":"2026-03-14 09:00:00"}]})",
     "leaves out the slot folder 0"},
    {"NextNumberTaken",
     R"({"$type":"SaveSlotManagerData","currID":0,"SaveSlotList":[{"$type":"SaveSlot","saveID":0,"lastSaveTime":"2026-03-14 09:00:00"}]})",
     "hands out slot number 0 again"},
    {"SlotTwice",
     R"({"$type":"SaveSlotManagerData","currID":1,"SaveSlotList":[{"$type":"SaveSlot","saveID":0,"lastSaveTime":"2026-03-14 09:00:00"},{"$type":"SaveSlot","saveID":0,"lastSaveTime":"2026-03-14 09:00:00"}]})",
     "lists slot 0 twice"},
};

class UntrustedSlotListTest : public SaveTest::SaveStoreFixture, public ::testing::WithParamInterface<UntrustedList> {};

TEST_P(UntrustedSlotListTest, IsSetAsideAndRebuiltSoSlotZeroIsReachable) {
    SaveManager::CreateSaveSlot();
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("kept", 7)), "Record", 0);
    Restart();
    // Written after the restart, so the load below meets this text and not the list from the first
    // run.
    WriteText(SlotManagerFile(), GetParam().json);

    Engine::ScopedLogCapture log;
    // Loading a record is enough to have the list checked; no call asks for the slots first.
    const auto loaded = SaveManager::LoadObject<SampleRecord>("Record", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, FilledRecord("kept", 7));
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().why));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "rebuilt the slot list from 1 slot folders"));
    EXPECT_EQ(ReadText(AsideOf(SlotManagerFile())), std::string(GetParam().json));
    // The number comes from the folders, not the rejected list: folder 0 gives 1, even where the
    // list said currID 2.
    EXPECT_EQ(SaveManager::CreateSaveSlot().saveID, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UntrustedSlotListTest, ::testing::ValuesIn(kUntrustedLists),
                         [](const auto& info) { return std::string(info.param.name); });
