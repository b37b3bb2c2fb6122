/*
 * Checks the access modes of what SaveManager puts on disk, and how it treats a slot folder that
 * is a symbolic link. The first fixture opens the umask for the whole test, so tight modes can
 * come only from modes the save code sets itself. The link test plants its link after the slot is
 * created and before the first save into it, then reads the record back after a restart.
 */
#include "SaveTestSupport.h"

#include "engine/core/Log.h"

#include <sys/stat.h>

using CorvoStudio::Frame::_03_System::SaveManager;
using SaveTest::FilledRecord;
using SaveTest::SampleRecord;

namespace {

mode_t ModeOf(const std::filesystem::path& path) {
    // lstat reports a link itself, not its target. On failure the zeroed status gives mode 0,
    // which matches neither 0700 nor 0600.
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

class PrivateFilesTest : public SaveTest::SaveStoreFixture {
protected:
    void SetUp() override {
        // The umask belongs to the process: it is opened before the base fixture creates anything
        // and put back after the base has cleaned up.
        umaskBefore = ::umask(0);
        SaveTest::SaveStoreFixture::SetUp();
    }
    void TearDown() override {
        SaveTest::SaveStoreFixture::TearDown();
        ::umask(umaskBefore);
    }
    mode_t umaskBefore = 0;
};

// The account id and the player's progress are nobody else's business.
TEST_F(PrivateFilesTest, FoldersAre0700AndFiles0600UnderAnOpenUmask) {
    // Without the root folder, SaveManager has to create it, so its mode is tested too.
    std::filesystem::remove_all(temp.path());
    SaveManager::CreateSaveSlot();
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("a", 1)), "Record", 0);
    // The second save is what leaves a previous copy to check.
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("b", 2)), "Record", 0);
    SaveManager::SaveSetting(FilledRecord("c", 3), "Prefs");
    SaveManager::SetString("UserId", "account-7");
    for (const std::filesystem::path& folder : {temp.path(), SaveDir(), SaveDir() / "0", temp.path() / "settingData"})
        EXPECT_EQ(ModeOf(folder), 0700u) << folder;
    for (const std::filesystem::path& file : {SlotManagerFile(), SlotFile(0, "Record"), Engine::PreviousCopyPath(SlotFile(0, "Record")),
                                              SettingFile("Prefs"), temp.path() / "prefs.sqlite"})
        EXPECT_EQ(ModeOf(file), 0600u) << file;
}

using SlotFolderLinkTest = SaveTest::SaveStoreFixture;

// A slot folder that is a link would take the game's files wherever it points.
TEST_F(SlotFolderLinkTest, IsSetAsideWithALogLineAndTheSlotGetsARealFolder) {
    SaveManager::CreateSaveSlot();
    const std::filesystem::path outside = temp.path() / "elsewhere";
    std::filesystem::create_directory(outside);
    std::filesystem::create_directory_symlink(outside, SaveDir() / "0");
    Engine::ScopedLogCapture log;
    SaveManager::SaveObjet(std::make_shared<SampleRecord>(FilledRecord("mine", 4)), "Record", 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "is a symbolic link; it is not followed"));
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    std::error_code error;
    // symlink_status does not follow links, so a link left in place would fail here.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(SaveDir() / "0", error)));
    Restart();
    EXPECT_EQ(*SaveManager::LoadObject<SampleRecord>("Record", 0), FilledRecord("mine", 4));
}

} // namespace
