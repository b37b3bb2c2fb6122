/*
 * Checks how records are saved to and loaded from a slot, and when the answer comes from the cache
 * instead of the file. A save or a successful load puts the object in the cache, and later loads
 * hand out that same shared object until Restart. Tests about file content therefore restart first
 * or read the file directly. SetUp makes slot 0, which the tests use throughout.
 */
#include "SaveTestSupport.h"

using CorvoStudio::Frame::_03_System::SaveManager;
using SaveTest::FilledRecord;
using SaveTest::ReadRecordFromDisk;
using SaveTest::SampleRecord;

namespace {

class SlotRecordsTest : public SaveTest::SaveStoreFixture {
protected:
    void SetUp() override {
        SaveTest::SaveStoreFixture::SetUp();
        // Saving or loading in a slot that does not exist raises an error, so slot 0 has to be
        // there first.
        SaveManager::CreateSaveSlot();
    }
};

TEST_F(SlotRecordsTest, LoadInANewSlotMakesItsFolderAndReadsTheDiskUntilAFileAppears) {
    // A load that finds nothing still creates the slot's folder, which WriteText below depends on.
    EXPECT_EQ(SaveManager::LoadObject<SampleRecord>("Record", 0), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(SaveDir() / "0"));
    EXPECT_EQ(SaveManager::LoadObject<SampleRecord>("Record", 0), nullptr);

    // A miss is not remembered: the next load reads the file that is there now.
    SaveTest::WriteText(SlotFile(0, "Record"), Engine::WriteRecordJson(FilledRecord("late", 5)));
    const auto loaded = SaveManager::LoadObject<SampleRecord>("Record", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, FilledRecord("late", 5));
}

TEST_F(SlotRecordsTest, EveryLoadAfterASaveHandsOutTheSavedObject) {
    auto saved = std::make_shared<SampleRecord>(FilledRecord("shared", 1));
    SaveManager::SaveObjet(saved, "Record", 0);
    // Not read from the file: the cache answers.
    std::filesystem::remove(SlotFile(0, "Record"));

    const auto first = SaveManager::LoadObject<SampleRecord>("Record", 0);
    const auto second = SaveManager::LoadObject<SampleRecord>("Record", 0);
    // Compares the pointers, not the contents: the load must return the very object that was
    // saved.
    EXPECT_EQ(first, saved);
    EXPECT_EQ(second, saved);
    // Both pointers lead to one object, so a change made by one holder is seen by the others even
    // without a save.
    first->count = 99;
    EXPECT_EQ(second->count, 99);
}

TEST_F(SlotRecordsTest, EveryLoadAfterALoadHandsOutTheSameObject) {
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("disk", 2)), "Record", 0);
    // Empties the cache, so the first load reads the file and the second has to find the object
    // which that load stored.
    Restart();

    const auto first = SaveManager::LoadObject<SampleRecord>("Record", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SaveManager::LoadObject<SampleRecord>("Record", 0), first);
}

TEST_F(SlotRecordsTest, RecordsComeBackEqualFieldByField) {
    // The two extremes: all defaults, and every field filled with the smallest int32_t. It is
    // written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    const SampleRecord records[] = {SampleRecord{}, FilledRecord("full", -2147483647 - 1)};
    for (const SampleRecord& record : records) {
        SaveManager::SaveObjet(std::make_shared<SampleRecord>(record), "Record", 0);
        // Without this the load would return the saved object itself and the comparison would
        // prove nothing about the file.
        Restart();
        const auto loaded = SaveManager::LoadObject<SampleRecord>("Record", 0);
        ASSERT_NE(loaded, nullptr);
        // Prints the record as JSON when the comparison fails, to show which of the two it was.
        EXPECT_EQ(*loaded, record) << Engine::WriteRecordJson(record);
    }
}

// A file overwritten from the start without being cut would keep the tail of the longer text and
// no longer parse.
TEST_F(SlotRecordsTest, AShorterRecordOverALongerOneLoadsAsTheShorter) {
    // More than 20000 characters of name, plus 500 tags, against a single-letter name, so the
    // first file is much longer than the second.
    SampleRecord longer = FilledRecord(std::string(20000, 'L'), 1);
    longer.tags.assign(500, "tag");
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(longer), "Record", 0);
    const SampleRecord shorter = FilledRecord("s", 2);
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(shorter), "Record", 0);

    EXPECT_EQ(ReadRecordFromDisk<SampleRecord>(SlotFile(0, "Record")), shorter);
    Restart();
    const auto loaded = SaveManager::LoadObject<SampleRecord>("Record", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, shorter);
}

TEST_F(SlotRecordsTest, FormsWithoutAFileNameUseTheTypeName) {
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("by number", 1)), 0);
    EXPECT_EQ(ReadRecordFromDisk<SampleRecord>(SlotFile(0, "SampleRecord")), FilledRecord("by number", 1));

    // Saves by slot object over the file just saved by number, so the later load shows that both
    // forms write to the same place.
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("by slot", 2)),
                           *SaveManager::GetSaveSlot(0));
    Restart();
    const auto loaded = SaveManager::LoadObject<SampleRecord>(0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, FilledRecord("by slot", 2));
    // Compares pointers again: the load by type name and slot object has to find the cache entry
    // that the load by number made.
    EXPECT_EQ(SaveManager::LoadObject<SampleRecord>("SampleRecord", *SaveManager::GetSaveSlot(0)), loaded);
}

TEST_F(SlotRecordsTest, SavingStampsTheSlotAndWritesTheSlotList) {
    const Engine::LocalDateTime later = kStartTime.AddDays(2);
    // Two days on from the slot's creation, so a stamp left from then cannot pass the check.
    Engine::Clock::SetNow(later);
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(), "Record", 0);

    const auto onDisk = ReadRecordFromDisk<SaveManager::SaveSlotManagerData>(SlotManagerFile());
    ASSERT_TRUE(onDisk.has_value());
    ASSERT_EQ(onDisk->SaveSlotList.size(), 1u);
    // Checked as a range for the same reason as in the creation test: a few seconds may pass on
    // the clock.
    EXPECT_GE(onDisk->SaveSlotList[0].lastSaveTime, later);
    EXPECT_LE(onDisk->SaveSlotList[0].lastSaveTime, later.AddSeconds(5));
}

TEST_F(SlotRecordsTest, FilesAreReplacedKeepingThePreviousCopy) {
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("first", 1)), "Record", 0);
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("second", 2)), "Record", 0);

    EXPECT_EQ(ReadRecordFromDisk<SampleRecord>(SlotFile(0, "Record")), FilledRecord("second", 2));
    // The previous copy is one save behind: after "first" and "second" it holds "first".
    EXPECT_EQ(ReadRecordFromDisk<SampleRecord>(Engine::PreviousCopyPath(SlotFile(0, "Record"))),
              FilledRecord("first", 1));
}

// The cached SampleRecord must not be handed out as an OtherRecord, so the load goes on to the
// file and finds the wrong type there too.
TEST_F(SlotRecordsTest, AnEntryOfAnotherTypeIsAMissAndTheFileCountsAsDamaged) {
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("typed", 3)), "Record", 0);
    // The file is read again; it holds another type, so it is set aside, not lost.
    EXPECT_EQ(SaveManager::LoadObject<SaveTest::OtherRecord>("Record", 0), nullptr);
    // The record can still be read in full from the file set aside, so asking with the wrong type
    // does not destroy the data.
    EXPECT_EQ(ReadRecordFromDisk<SampleRecord>(SaveTest::AsideOf(SlotFile(0, "Record"))),
              FilledRecord("typed", 3));
}

} // namespace
