#include "SaveTestSupport.h"

#include "engine/core/Log.h"
#include "engine/reflect/SavedRecord.h"

#include <sys/stat.h>
#include <unistd.h>

using CorvoStudio::Frame::_03_System::SaveManager;
using Engine::LogLevel;
using Engine::PreviousCopyPath;
using SaveTest::AsideOf;
using SaveTest::FilledRecord;
using SaveTest::ReadText;
using SaveTest::SampleRecord;
using SaveTest::WriteText;

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The record as files were written before they carried a checksum.
std::string Unsealed(const SampleRecord& record) {
    return Engine::WriteRecordJson(record, 2);
}

// A copy that still reads as a record but cannot be trusted; good is the file's sealed text.
struct Flaw {
    const char* name;
    std::string (*spoil)(const std::string& good);
    // What is left of FilledRecord("newer", 2) when it is the only copy.
    SampleRecord (*kept)();
};

SampleRecord NewerWithCount(int32_t count) {
    SampleRecord record = FilledRecord("newer", 2);
    record.count = count;
    return record;
}

const Flaw kFlaws[] = {
    // One bit of a digit: "count": 2 reads as 3, which only the checksum can tell.
    {"FlippedBitInAValue", [](const std::string& good) { return Replaced(good, "\"count\": 2", "\"count\": 3"); },
     [] { return NewerWithCount(3); }},
    {"FlippedBitInAKey", [](const std::string& good) { return Replaced(good, "\"count\"", "\"counu\""); },
     [] { return NewerWithCount(0); }},
    {"FlippedBitInTheChecksum", [](const std::string& good) { return Replaced(good, "\"$checksum\"", "\"$checksun\""); },
     [] { return NewerWithCount(2); }},
    // Files from before the checksum: the key rules alone must see these.
    {"UnsealedUnknownKey",
     [](const std::string&) { return Replaced(Unsealed(FilledRecord("newer", 2)), "\"count\"", "\"Count\""); },
     [] { return NewerWithCount(0); }},
    {"UnsealedMissingField",
     [](const std::string&) { return Replaced(Unsealed(FilledRecord("newer", 2)), "\"count\": 2,", ""); },
     [] { return NewerWithCount(0); }},
    {"UnsealedHugeUnsignedNumber",
     [](const std::string&) {
         return Replaced(Unsealed(FilledRecord("newer", 2)), "\"count\": 2", "\"count\": 18446744073709551580");
     },
     [] { return NewerWithCount(0); }},
    {"UnsealedNumberBeyondInt32",
     [](const std::string&) { return Replaced(Unsealed(FilledRecord("newer", 2)), "\"count\": 2", "\"count\": 2147483648"); },
     [] { return NewerWithCount(0); }},
    {"UnsealedFloatBeyondItsType",
     [](const std::string&) { return Replaced(Unsealed(FilledRecord("newer", 2)), "\"ratio\": 0.1", "\"ratio\": 1e39"); },
     [] {
         SampleRecord record = FilledRecord("newer", 2);
         record.ratio = 0.0f;
         return record;
     }},
};

class RecordDamageTest : public SaveTest::SaveStoreFixture, public ::testing::WithParamInterface<Flaw> {
protected:
    // The file holds "newer" (count 2), its previous copy "older" (count 1).
    void SaveTwoCopies() {
        SaveManager::CreateSaveSlot();
        SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("older", 1)), "Record", 0);
        SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("newer", 2)), "Record", 0);
    }
    std::string Spoil() {
        const std::string spoilt = GetParam().spoil(*ReadText(SlotFile(0, "Record")));
        // A new file, so the previous copy (a hard link of the old one) keeps its text.
        std::filesystem::remove(SlotFile(0, "Record"));
        WriteText(SlotFile(0, "Record"), spoilt);
        return spoilt;
    }
};

TEST_P(RecordDamageTest, IsSetAsideAndTheSoundPreviousCopyIsLoaded) {
    SaveTwoCopies();
    const std::string spoilt = Spoil();
    Restart();

    Engine::ScopedLogCapture log;
    const auto loaded = SaveManager::LoadObject<SampleRecord>("Record", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, FilledRecord("older", 1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"));
    EXPECT_EQ(ReadText(AsideOf(SlotFile(0, "Record"))), spoilt);
    // The next save keeps the sound copy as the previous one, never the flawed one.
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("next", 3)), "Record", 0);
    EXPECT_EQ(SaveTest::ReadRecordFromDisk<SampleRecord>(PreviousCopyPath(SlotFile(0, "Record"))),
              FilledRecord("older", 1));
}

TEST_P(RecordDamageTest, WithoutAPreviousCopyItsGoodEntriesAreKeptAndWrittenBack) {
    SaveTwoCopies();
    std::filesystem::remove(PreviousCopyPath(SlotFile(0, "Record")));
    const std::string spoilt = Spoil();
    Restart();

    Engine::ScopedLogCapture log;
    const auto loaded = SaveManager::LoadObject<SampleRecord>("Record", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, GetParam().kept());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"));
    EXPECT_EQ(ReadText(AsideOf(SlotFile(0, "Record"))), spoilt);
    // What was kept is on disk again, sound: the next run reads it without a word.
    Restart();
    Engine::ScopedLogCapture nextRun;
    EXPECT_EQ(*SaveManager::LoadObject<SampleRecord>("Record", 0), GetParam().kept());
    EXPECT_EQ(nextRun.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Flaws, RecordDamageTest, ::testing::ValuesIn(kFlaws),
                         [](const auto& info) { return std::string(info.param.name); });

using OldRecordTest = SaveTest::SaveStoreFixture;

TEST_F(OldRecordTest, ARecordWrittenBeforeTheChecksumLoadsUnchanged) {
    SaveManager::CreateSaveSlot();
    SaveManager::GetSavePath(0, true);
    WriteText(SlotFile(0, "Record"), Unsealed(FilledRecord("old", 5)));
    WriteText(SettingFile("Prefs"), Unsealed(FilledRecord("prefs", 6)));

    Engine::ScopedLogCapture log;
    EXPECT_EQ(*SaveManager::LoadObject<SampleRecord>("Record", 0), FilledRecord("old", 5));
    EXPECT_EQ(SaveManager::LoadSetting<SampleRecord>("Prefs"), FilledRecord("prefs", 6));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(SavedRecordTest, EveryFileSavedCarriesAChecksumThatMatches) {
    const std::string text = Engine::WriteSavedRecord(FilledRecord("sealed", 4));
    EXPECT_TRUE(text.starts_with("{\n  \"$checksum\": \"")) << text.substr(0, 40);
    SampleRecord read;
    std::vector<std::string> damage;
    std::string error;
    ASSERT_TRUE(Engine::ReadSavedRecord(text, read, damage, error)) << error;
    EXPECT_TRUE(damage.empty()) << damage.front();
    EXPECT_EQ(read, FilledRecord("sealed", 4));
}

// Things that stand where a record file should be; each is made at path, next to a sound
// previous copy, and must neither hang, exhaust memory nor be followed.
struct Impostor {
    const char* name;
    void (*make)(const std::filesystem::path& path, const std::filesystem::path& outside);
};

const Impostor kImpostors[] = {
    {"Fifo", [](const std::filesystem::path& path, const std::filesystem::path&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    {"LinkToDevZero",
     [](const std::filesystem::path& path, const std::filesystem::path&) { std::filesystem::create_symlink("/dev/zero", path); }},
    // A sound record outside the save folder: read through the link, it would pass for ours.
    {"LinkToARecordOutside",
     [](const std::filesystem::path& path, const std::filesystem::path& outside) {
         WriteText(outside, Engine::WriteSavedRecord(FilledRecord("outside", 9)));
         std::filesystem::create_symlink(outside, path);
     }},
    {"Folder", [](const std::filesystem::path& path, const std::filesystem::path&) { std::filesystem::create_directory(path); }},
    {"LargerThanTheCap",
     [](const std::filesystem::path& path, const std::filesystem::path&) {
         WriteText(path, "{");
         std::filesystem::resize_file(path, Engine::kMaxReadFileBytes + 1);
     }},
};

class RecordImpostorTest : public SaveTest::SaveStoreFixture, public ::testing::WithParamInterface<Impostor> {};

TEST_P(RecordImpostorTest, IsRefusedAndSetAsideAndThePreviousCopyIsLoaded) {
    SaveManager::CreateSaveSlot();
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("older", 1)), "Record", 0);
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("newer", 2)), "Record", 0);
    std::filesystem::remove(SlotFile(0, "Record"));
    GetParam().make(SlotFile(0, "Record"), temp.path() / "outside");
    Restart();

    Engine::ScopedLogCapture log;
    const auto loaded = SaveManager::LoadObject<SampleRecord>("Record", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, FilledRecord("older", 1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "set aside as Record.damaged-1"));
    std::error_code error;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(SlotFile(0, "Record"), error)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecordImpostorTest, ::testing::ValuesIn(kImpostors),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
