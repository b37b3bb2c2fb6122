/*
 * Checks that saves made inside a SaveBatch are held back until the outermost batch ends. The
 * fixture saves a first record into slot 0 before it resets the counter and installs the hook, so
 * the count covers the test's own writes. Tests compare the object in memory, the file on disk and
 * that count.
 */
#include "SaveTestSupport.h"

using CorvoStudio::Frame::_03_System::SaveManager;
using SaveTest::FilledRecord;
using SaveTest::ReadRecordFromDisk;
using SaveTest::SampleRecord;

namespace {

// Files replaced since the counter was last reset (each atomic write keeps one previous copy).
int fileWrites = 0;
// Adds 1 at the KeepPrevious step alone, so the other steps of the same write do not raise the
// count.
bool CountWrite(Engine::AtomicWriteStep step) {
    fileWrites += step == Engine::AtomicWriteStep::KeepPrevious;
    return true;
}

class SaveBatchTest : public SaveTest::SaveStoreFixture {
protected:
    void SetUp() override {
        SaveTest::SaveStoreFixture::SetUp();
        SaveManager::CreateSaveSlot();
        SaveManager::SaveObjet(record, "Record", 0);
        fileWrites = 0;
        Engine::SetAtomicWriteFaultHook(&CountWrite);
    }
    void TearDown() override {
        // The hook is global, so it is taken out before the base class cleans up.
        Engine::SetAtomicWriteFaultHook(nullptr);
        SaveTest::SaveStoreFixture::TearDown();
    }
    std::optional<SampleRecord> OnDisk() const { return ReadRecordFromDisk<SampleRecord>(SlotFile(0, "Record")); }

    std::shared_ptr<SampleRecord> record = std::make_shared<SampleRecord>(FilledRecord("before", 1));
};

TEST_F(SaveBatchTest, SavesInsideABatchReachTheDiskOnceWhenItEnds) {
    {
        const SaveManager::SaveBatch oneWrite;
        record->count = 2;
        SaveManager::SaveObjet(record, "Record", 0);
        record->name = "after";
        SaveManager::SaveObjet(record, "Record", 0);
        // Every holder sees the change at once; the disk still holds the state before the action.
        EXPECT_EQ(SaveManager::LoadObject<SampleRecord>("Record", 0), record);
        EXPECT_EQ(OnDisk()->name, "before");
        EXPECT_EQ(fileWrites, 0);
    }
    // The record once and the slot list once.
    EXPECT_EQ(fileWrites, 2);
    ASSERT_TRUE(OnDisk().has_value());
    EXPECT_EQ(OnDisk()->name, "after");
    EXPECT_EQ(OnDisk()->count, 2);
}

TEST_F(SaveBatchTest, OnlyTheOutermostBatchWrites) {
    {
        const SaveManager::SaveBatch action;
        {
            // The end of this inner batch must not write: the disk still shows a count of 1 until
            // the outer one closes.
            const SaveManager::SaveBatch inner;
            record->count = 5;
            SaveManager::SaveObjet(record, "Record", 0);
        }
        EXPECT_EQ(fileWrites, 0);
        EXPECT_EQ(OnDisk()->count, 1);
    }
    EXPECT_EQ(OnDisk()->count, 5);
    // After the batch, saves write at once again.
    record->count = 6;
    SaveManager::SaveObjet(record, "Record", 0);
    EXPECT_EQ(OnDisk()->count, 6);
}

TEST_F(SaveBatchTest, ASlotDeletedInsideABatchIsNotWrittenBack) {
    {
        const SaveManager::SaveBatch action;
        // Leaves a write pending for the slot deleted next; carried out at the end of the batch,
        // it would bring folder "0" back.
        SaveManager::SaveObjet(record, "Record", 0);
        SaveManager::DeleteSaveSlot(0);
    }
    EXPECT_FALSE(std::filesystem::exists(SaveDir() / "0"));
    EXPECT_TRUE(SaveManager::GetAllSaveSlots().empty());
}

} // namespace
