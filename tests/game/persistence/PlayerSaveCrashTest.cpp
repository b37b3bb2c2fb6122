#include "PersistenceTestSupport.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// What the saving child has got to, in memory it shares with the test.
struct SaveProgress {
    std::atomic<int32_t> started;   // the value of the save under way
    std::atomic<int32_t> completed; // the value of the last save that returned
    std::atomic<bool> running;      // the child is in its save loop
};

class PlayerSaveCrashTest : public PersistenceTest::PersistenceFixture {
protected:
    void TearDown() override {
        if (progress) ::munmap(progress, sizeof(SaveProgress));
        PersistenceTest::PersistenceFixture::TearDown();
    }
    SaveProgress* progress = nullptr;
};

TEST_F(PlayerSaveCrashTest, AKilledSaveLeavesTheLastOrThePreviousValue) {
    // Records only: without a first frame no key-value store is open across the fork.
    PlayerDataManager* manager = StartGame(0);
    const std::shared_ptr<PlayerData> player = manager->GetPlayerData();
    void* shared =
        ::mmap(nullptr, sizeof(SaveProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    progress = new (shared) SaveProgress{player->currentTileNum, player->currentTileNum, false};

    std::mt19937 chance(20260314);
    std::uniform_int_distribution<int> killDelayMicroseconds(0, 6000);
    int changes = 0;
    int32_t last = player->currentTileNum;
    for (int round = 0; round < 200; ++round) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            try {
                // A run that starts from what the last one left on disk, journal included.
                CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
                const std::shared_ptr<PlayerData> loaded = manager->GetPlayerData();
                progress->running = true;
                for (;;) {
                    const int32_t value = progress->completed + 1;
                    progress->started = value;
                    loaded->currentTileNum = value;
                    manager->SavePlayerData(loaded, false);
                    progress->completed = value;
                }
            } catch (...) {
                ::_exit(1);
            }
        }
        // Forking takes longer than a save: count the delay from when the child runs.
        int status = 0;
        while (!progress->running && ::waitpid(saver, &status, WNOHANG) == 0)
            std::this_thread::yield();
        ASSERT_TRUE(progress->running) << "the saving child ended before it ran";
        std::this_thread::sleep_for(std::chrono::microseconds(killDelayMicroseconds(chance)));
        ::kill(saver, SIGKILL);
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);

        const std::optional<PlayerData> onDisk = ReadRecordFromDisk<PlayerData>(PlayerFile());
        ASSERT_TRUE(onDisk.has_value()) << "the player file does not load after round " << round;
        const int32_t value = onDisk->currentTileNum;
        ASSERT_TRUE(value == progress->completed || value == progress->started)
            << "round " << round << ": file holds " << value << ", last save " << progress->completed;
        if (std::filesystem::exists(Engine::PreviousCopyPath(PlayerFile()))) {
            ASSERT_TRUE(ReadRecordFromDisk<PlayerData>(Engine::PreviousCopyPath(PlayerFile())).has_value())
                << "the previous copy does not load after round " << round;
        }
        ASSERT_TRUE(ReadRecordFromDisk<CorvoStudio::Frame::_03_System::SaveManager::SaveSlotManagerData>(
                        temp.path() / "saveData" / "SlotManagerData")
                        .has_value())
            << "the slot list does not load after round " << round;
        // The next saver goes on from what is on disk.
        progress->completed = value;
        progress->started = value;
        progress->running = false;
        changes += value != last;
        last = value;
    }
    // Enough kills must have landed between completed saves to mean something; a slow or
    // busy machine completes fewer saves per round, so the bar is low.
    EXPECT_GT(changes, 10);

    Engine::ScopedLogCapture log;
    manager = RestartGame(0);
    EXPECT_EQ(manager->GetPlayerData()->currentTileNum, last);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

} // namespace
