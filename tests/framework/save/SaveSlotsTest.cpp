/*
 * Checks the life of save slots: numbering, folder creation, deletion, errors for unknown numbers,
 * and the sorted views of the list. Most checks compare slot numbers through IdsOf, and several
 * also read the slot list file directly, so that a change held only in memory does not pass. Slot
 * numbers come from a stored counter, currID, which deletion does not lower. The order tests build
 * on three slots with different times, made in their SetUp.
 */
#include "SaveTestSupport.h"

#include <functional>

using CorvoStudio::Frame::_03_System::SaveIdNotFoundError;
using CorvoStudio::Frame::_03_System::SaveManager;
using CorvoStudio::Frame::_03_System::SaveSlot;
using SaveTest::ReadRecordFromDisk;
using SaveTest::SampleRecord;

namespace {

using SlotRecord = SaveManager::SaveSlotManagerData;

// Keeps the order of the list, so comparing the result checks the sorting as well as the content.
std::vector<int32_t> IdsOf(const std::vector<SaveSlot>& slots) {
    std::vector<int32_t> ids;
    for (const SaveSlot& slot : slots)
        ids.push_back(slot.saveID);
    return ids;
}

class SaveSlotsTest : public SaveTest::SaveStoreFixture {};

TEST_F(SaveSlotsTest, FirstRunMakesBothFoldersAndAnEmptySlotRecord) {
    // The fixture leaves the store without its folders; this first call creates them and writes
    // the list file, so it has to come before the checks.
    EXPECT_TRUE(SaveManager::GetAllSaveSlots().empty());

    EXPECT_TRUE(std::filesystem::is_directory(SaveDir()));
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "settingData"));
    EXPECT_EQ(SaveManager::SaveDirPath(), SaveDir());
    const std::optional<SlotRecord> onDisk = ReadRecordFromDisk<SlotRecord>(SlotManagerFile());
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(*onDisk, SlotRecord{});
}

// After 0 and 1 are made and 1 is deleted, the next slot is 2, not 1. The counter is stored, so
// after a restart with slots 0 and 2 the next is 3.
TEST_F(SaveSlotsTest, SlotNumbersAreNeverReused) {
    EXPECT_EQ(SaveManager::CreateSaveSlot().saveID, 0);
    EXPECT_EQ(SaveManager::CreateSaveSlot().saveID, 1);
    SaveManager::DeleteSaveSlot(1);
    EXPECT_EQ(SaveManager::CreateSaveSlot().saveID, 2);

    Restart();
    EXPECT_EQ(IdsOf(SaveManager::GetAllSaveSlots()), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(SaveManager::CreateSaveSlot().saveID, 3);
}

TEST_F(SaveSlotsTest, CreatedSlotHasTheTimeButNoFolderUntilUsed) {
    const SaveSlot slot = SaveManager::CreateSaveSlot();
    // The time is checked as a range of five seconds, so the test does not depend on the clock
    // standing still.
    EXPECT_GE(slot.lastSaveTime, kStartTime);
    EXPECT_LE(slot.lastSaveTime, kStartTime.AddSeconds(5));
    // With false the call only asks: a known slot without a folder gives nullopt, which differs
    // from the error raised for an unknown slot.
    EXPECT_EQ(SaveManager::GetSavePath(slot.saveID, false), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(SaveDir() / "0"));

    // With true the folder is created, and from then on the plain query finds it too.
    EXPECT_EQ(SaveManager::GetSavePath(slot.saveID, true), SaveDir() / "0");
    EXPECT_TRUE(std::filesystem::is_directory(SaveDir() / "0"));
    EXPECT_EQ(SaveManager::GetSavePath(slot.saveID, false), SaveDir() / "0");
}

// Both forms of deletion, with and without a slot folder.
struct DeleteCase {
    const char* name;
    // Chooses between passing the slot itself and passing its number.
    bool bySlotObject;
    bool withFolder;
};

class SaveSlotDeleteTest : public SaveTest::SaveStoreFixture,
                           public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(SaveSlotDeleteTest, RemovesFolderAndListEntryOnDisk) {
    SaveManager::CreateSaveSlot();
    SaveManager::CreateSaveSlot();
    // Saving is what gives slot 1 a folder. Without it, deletion has to manage with no folder
    // there.
    if (GetParam().withFolder) SaveManager::SaveObjet(std::make_shared<SampleRecord>(), "Record", 1);

    if (GetParam().bySlotObject) {
        // Slot 1 was made just above, so the pointer is not null here.
        SaveManager::DeleteSaveSlot(*SaveManager::GetSaveSlot(1));
    } else {
        SaveManager::DeleteSaveSlot(1);
    }

    EXPECT_FALSE(std::filesystem::exists(SaveDir() / "1"));
    EXPECT_EQ(SaveManager::GetSaveSlot(1), nullptr);
    // Read from the disk, because a deletion that only changed the list in memory would bring the
    // slot back at the next run.
    const std::optional<SlotRecord> onDisk = ReadRecordFromDisk<SlotRecord>(SlotManagerFile());
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(IdsOf(onDisk->SaveSlotList), std::vector<int32_t>{0});
    // Still 2 after deleting slot 1, so the number 1 is not given out again.
    EXPECT_EQ(onDisk->currID, 2);
}

INSTANTIATE_TEST_SUITE_P(Forms, SaveSlotDeleteTest,
                         ::testing::Values(DeleteCase{"ByNumberWithFolder", false, true},
                                           DeleteCase{"ByNumberWithoutFolder", false, false},
                                           DeleteCase{"BySlotWithFolder", true, true},
                                           DeleteCase{"BySlotWithoutFolder", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every operation on a slot number that no slot has.
struct UnknownSlotCase {
    const char* name;
    // A std::function lets one table hold calls with different arguments and return types; results
    // are dropped, as only the error matters.
    std::function<void()> operation;
};

class UnknownSlotTest : public SaveTest::SaveStoreFixture,
                        public ::testing::WithParamInterface<UnknownSlotCase> {};

TEST_P(UnknownSlotTest, RaisesTheFrameworkErrorAndChangesNothing) {
    // Slot 0 exists so that there is a list which a failing call could spoil.
    SaveManager::CreateSaveSlot();
    const std::optional<std::string> slotFileBefore = SaveTest::ReadText(SlotManagerFile());

    try {
        GetParam().operation();
        // FAIL records the failure and returns from the test; it is not an exception that the
        // handler below could catch.
        FAIL() << "no error raised";
    } catch (const SaveIdNotFoundError& error) {
        EXPECT_STREQ(error.what(), "CorvoFramewokr: SaveID 存档不存在");
    }

    EXPECT_FALSE(std::filesystem::exists(SaveDir() / "7"));
    // Comparing the whole text also catches a changed time or counter, not just a changed number
    // of slots.
    EXPECT_EQ(SaveTest::ReadText(SlotManagerFile()), slotFileBefore);
    EXPECT_EQ(IdsOf(SaveManager::GetAllSaveSlots()), std::vector<int32_t>{0});
}

INSTANTIATE_TEST_SUITE_P(
    Operations, UnknownSlotTest,
    ::testing::Values(
        UnknownSlotCase{"GetSavePath", [] { SaveManager::GetSavePath(7, false); }},
        UnknownSlotCase{"GetSavePathCreating", [] { SaveManager::GetSavePath(7, true); }},
        UnknownSlotCase{"SaveObjet",
                        [] { SaveManager::SaveObjet(std::make_shared<SampleRecord>(), "Record", 7); }},
        UnknownSlotCase{"LoadObject", [] { SaveManager::LoadObject<SampleRecord>("Record", 7); }},
        UnknownSlotCase{"DeleteSaveSlot", [] { SaveManager::DeleteSaveSlot(7); }}),
    [](const auto& info) { return std::string(info.param.name); });

class SaveSlotOrderTest : public SaveTest::SaveStoreFixture {
protected:
    // Slots 0, 1 and 2, made one minute apart.
    void SetUp() override {
        // Must come first: it sets the data folder and the clock that the loop relies on.
        SaveTest::SaveStoreFixture::SetUp();
        for (int minute = 0; minute < 3; ++minute) {
            // The clock is moved before each creation, giving slots 0, 1 and 2 the times 09:00,
            // 09:01 and 09:02.
            Engine::Clock::SetNow(kStartTime.AddSeconds(60 * minute));
            SaveManager::CreateSaveSlot();
        }
    }
};

TEST_F(SaveSlotOrderTest, ByCreateTimeIsNewestFirst) {
    EXPECT_EQ(IdsOf(SaveManager::GetAllSaveSlotsByCreateTime()), (std::vector<int32_t>{2, 1, 0}));
    // Asking for a sorted view must leave the list itself in its original order.
    EXPECT_EQ(IdsOf(SaveManager::GetAllSaveSlots()), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(SaveSlotOrderTest, ByUpdateTimePutsTheLatestSaveFirst) {
    EXPECT_EQ(IdsOf(SaveManager::GetAllSaveSlotsByUpdateTime()), (std::vector<int32_t>{2, 1, 0}));

    // 600 seconds is 09:10, later than the 09:02 of slot 2, so saving moves slot 0 from last to
    // first while 2 and 1 keep their order.
    Engine::Clock::SetNow(kStartTime.AddSeconds(600));
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(), "Record", 0);
    EXPECT_EQ(IdsOf(SaveManager::GetAllSaveSlotsByUpdateTime()), (std::vector<int32_t>{0, 2, 1}));

    // The stamp is stored with the slot list.
    Restart();
    EXPECT_EQ(IdsOf(SaveManager::GetAllSaveSlotsByUpdateTime()), (std::vector<int32_t>{0, 2, 1}));
}

// Slots with equal keys keep their list order whichever direction is asked for.
TEST_F(SaveSlotOrderTest, ByKeyIsStableInBothDirections) {
    const std::function<int32_t(const SaveSlot&)> byId = [](const SaveSlot& slot) { return slot.saveID; };
    const std::function<int32_t(const SaveSlot&)> sameKey = [](const SaveSlot&) { return 1; };
    // Gives slots 0, 1 and 2 the keys 1, 0 and 1. Ascending is 1, 0, 2 and descending 0, 2, 1;
    // merely reversing the ascending result would give 2, 0, 1 and break the tie order.
    const std::function<int32_t(const SaveSlot&)> oddFirst = [](const SaveSlot& slot) {
        return 1 - slot.saveID % 2;
    };

    EXPECT_EQ(IdsOf(SaveManager::GetAllSaveItem(byId, false)), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(IdsOf(SaveManager::GetAllSaveItem(byId, true)), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(IdsOf(SaveManager::GetAllSaveItem(sameKey, true)), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(IdsOf(SaveManager::GetAllSaveItem(oddFirst, false)), (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(IdsOf(SaveManager::GetAllSaveItem(oddFirst, true)), (std::vector<int32_t>{0, 2, 1}));
}

TEST_F(SaveSlotOrderTest, AllSaveSlotsIsTheLiveList) {
    // The index is a position in the list, which equals the slot number here because nothing was
    // deleted. The change is made through the returned list and has to show up in GetSaveSlot.
    SaveManager::GetAllSaveSlots()[1].UpdateTime(kStartTime.AddDays(1));
    EXPECT_EQ(SaveManager::GetSaveSlot(1)->lastSaveTime, kStartTime.AddDays(1));
    EXPECT_EQ(IdsOf(SaveManager::GetAllSaveSlotsByUpdateTime()), (std::vector<int32_t>{1, 2, 0}));
}

} // namespace
