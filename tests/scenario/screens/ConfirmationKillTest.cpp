#include "PanelTestSupport.h"
#include "engine/audio/AudioDevice.h"

#include "engine/storage/AtomicFile.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/Ad/AdPlacementSO.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKConst.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/CorvoStudio/Frame/03_System/02_Zephra/Config/ZephraConst.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/EventArgs/InGameMissionArgs.h"
#include "src/Scripts/UI/UI_TileSpawnList.h"
#include "tests/framework/sdk/FakeAdNetwork.h"
#include "src/Scripts/UI/Zephra/UIZephraLuckyWheel01.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>

using namespace ScreenTest;

namespace {

// The saved game as the next start would find it: stack, stars and placed tiles.
struct SavedGame {
    int stack = 0;
    int stars = 0;
    int tiles = 0;
    friend bool operator==(const SavedGame&, const SavedGame&) = default;
};

std::ostream& operator<<(std::ostream& out, const SavedGame& game) {
    return out << "{stack " << game.stack << ", stars " << game.stars << ", tiles " << game.tiles << "}";
}

// What a child playing the game tells the test, in memory both share.
struct ChildReport {
    static constexpr int kMaxPlacements = 40;
    std::atomic<int> confirmsStarted{0};
    // The saved game before the child's first confirmation, and after each one it began.
    SavedGame states[kMaxPlacements + 1];
    // The file-write step at which the child kills itself; -1: none.
    int killAtStep = -1;
    std::atomic<int> stepsSeen{0};
};

ChildReport* report = nullptr;

bool KillAtChosenStep(Engine::AtomicWriteStep) {
    if (report->stepsSeen++ == report->killAtStep) ::raise(SIGKILL);
    return true;
}

// A board in play, saved; then children forked from it confirm placements and are killed at
// chosen points. After every kill the saved record must hold the game from before a
// confirmation or from after it: stack, stars and board together.
class ConfirmationKillTest : public ScreenScene {
protected:
    ConfirmationKillTest() { finishedTutorials = kPlayTutorials; }
    void SetUp() override {
        // Silent: a child forked while OpenAL's mixer thread holds one of its locks would wait
        // for it forever on its first sound.
        Engine::AudioDevice::Open("no output for forked children");
        ScreenScene::SetUp();
        void* shared = ::mmap(nullptr, sizeof(ChildReport), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(shared, MAP_FAILED);
        report = new (shared) ChildReport{};
        PressStart();
        PlaceAt(Slot(0));
        snapshot = dataDir.string() + "-snapshot";
        std::filesystem::remove_all(snapshot);
        std::filesystem::copy(SaveFolder(), snapshot, std::filesystem::copy_options::recursive);
        start = OnDisk();
        ASSERT_EQ(start.tiles, 1);
    }
    void TearDown() override {
        std::filesystem::remove_all(snapshot);
        ::munmap(report, sizeof(ChildReport));
        report = nullptr;
        ScreenScene::TearDown();
    }

    std::filesystem::path SaveFolder() const { return dataDir / "saveData"; }

    // Puts the saved game back as it was when this process's board was saved.
    void RestoreSnapshot() {
        std::filesystem::remove_all(SaveFolder());
        std::filesystem::copy(snapshot, SaveFolder(), std::filesystem::copy_options::recursive);
    }

    SavedGame OnDisk() const {
        const std::optional<PlayerData> read =
            CorvoStudio::Frame::_03_System::SaveManager::ReadFromDisk<PlayerData>(SaveFolder() / "0" / "SaveObjectFileName");
        if (!read) return {-1, -1, -1};
        const PlayerData& record = *read;
        SavedGame game{record.currentTileNum, record.starNum, 0};
        if (record.MapData.HexTilePosDict)
            for (const auto& [id, placements] : HexMapManager::JsonStringToMapData(*record.MapData.HexTilePosDict))
                game.tiles += static_cast<int>(placements.size());
        return game;
    }

    // In the child: offers and confirms up to `placements` tiles, noting the state each
    // confirmation must leave, then ends without a word.
    [[noreturn]] static void PlayInChild(SavedGame before, int placements) {
        report->states[0] = before;
        Engine::SetAtomicWriteFaultHook(&KillAtChosenStep);
        for (int i = 0; i < placements && i < ChildReport::kMaxPlacements; ++i) {
            OfferAt(Slot(0));
            if (!PlacePanel()) ::_exit(3);
            const SavedGame& last = report->states[i];
            report->states[i + 1] = {last.stack - 1, last.stars + HexController::Instance()->CurrentConnectionSideNum(),
                                     last.tiles + 1};
            report->confirmsStarted++;
            Tap(PlacePanel()->checkBtn);
            RunSeconds(0.1f);
        }
        ::_exit(0);
    }

    // Forks a child that plays; waits for it, or kills it once it is `delay` into its
    // confirmation number `killDuring` (1-based). The child's exit status.
    int RunChild(int placements, int killDuring = 0, std::chrono::microseconds delay = {}) {
        report->confirmsStarted = 0;
        report->stepsSeen = 0;
        const pid_t child = ::fork();
        if (child == 0) PlayInChild(start, placements);
        if (killDuring > 0) {
            int status = 0;
            while (report->confirmsStarted < killDuring && ::waitpid(child, &status, WNOHANG) == 0)
                std::this_thread::yield();
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    // The saved game is one the child went through: before or after each confirmation it began.
    ::testing::AssertionResult IsAStateOfTheChild(const SavedGame& saved) const {
        const int reached = report->confirmsStarted;
        for (int i = 0; i <= reached; ++i)
            if (saved == report->states[i]) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "saved " << saved << " is no state of the game; expected one of";
        for (int i = 0; i <= reached; ++i) failure << " " << report->states[i];
        return failure;
    }

    int KillAtEveryStep();

    std::filesystem::path snapshot;
    SavedGame start;
};

// Every step of every file write the confirmation makes, killed at each in turn until one
// runs to its end; the number of steps that were killed.
int ConfirmationKillTest::KillAtEveryStep() {
    int points = 0;
    for (int step = 0; step < 64; ++step) {
        RestoreSnapshot();
        report->killAtStep = step;
        const int status = RunChild(1);
        const SavedGame saved = OnDisk();
        EXPECT_TRUE(IsAStateOfTheChild(saved)) << "killed at write step " << step;
        EXPECT_EQ(saved.stack + saved.tiles, start.stack + start.tiles) << "killed at write step " << step;
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the child could not confirm";
            EXPECT_EQ(saved, report->states[1]) << "a confirmation run to its end is saved";
            break;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        ++points;
    }
    report->killAtStep = -1;
    return points;
}

TEST_F(ConfirmationKillTest, AKillAtAnyWriteStepOfAConfirmationLeavesBeforeOrAfter) {
    // One entry appended to the record's journal: its write and its sync.
    EXPECT_EQ(KillAtEveryStep(), 2);
}

TEST_F(ConfirmationKillTest, AKillAtAnyWriteStepOfAConfirmationThatFoldsTheJournalLeavesBeforeOrAfter) {
    // Every save folds: the next journal (write, sync), the record's atomic write (four steps),
    // the next journal put in place, and the slot list's atomic write (four steps).
    CorvoStudio::Frame::_03_System::JournaledRecords::SetFoldBytesForTests(0);
    EXPECT_EQ(KillAtEveryStep(), 11);
    CorvoStudio::Frame::_03_System::JournaledRecords::SetFoldBytesForTests(
        CorvoStudio::Frame::_03_System::JournaledRecords::kFoldBytes);
}

// Kills at random instants while the child confirms placement after placement. The rounds
// come from HEXVALE_KILL_ROUNDS (scripts/kill-test runs hundreds).
TEST_F(ConfirmationKillTest, RandomKillsDuringPlayLeaveNoHalfPlacement) {
    const char* rounds = std::getenv("HEXVALE_KILL_ROUNDS");
    const int roundCount = rounds ? std::max(1, std::atoi(rounds)) : 30;
    std::mt19937 chance(20261224);
    std::uniform_int_distribution<int> confirmation(1, 4);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    report->killAtStep = -1;
    int inconsistent = 0, unreadable = 0, afterAPlacement = 0;
    for (int round = 0; round < roundCount; ++round) {
        RestoreSnapshot();
        const int during = confirmation(chance);
        RunChild(4, during, std::chrono::microseconds(delayMicroseconds(chance)));
        const SavedGame saved = OnDisk();
        if (saved.stack < 0) {
            ++unreadable;
            ADD_FAILURE() << "round " << round << ": the player file does not load";
            continue;
        }
        if (!IsAStateOfTheChild(saved) || saved.stack + saved.tiles != start.stack + start.tiles) {
            ++inconsistent;
            ADD_FAILURE() << "round " << round << ": " << IsAStateOfTheChild(saved).message();
        }
        afterAPlacement += saved != report->states[0];
    }
    std::printf("kills %d: inconsistent records %d, unreadable files %d, records holding a placement of the run %d\n",
                roundCount, inconsistent, unreadable, afterAPlacement);
}

// What a wheel spin leaves on disk: the prize in the record, and the spin's count as the game
// reads it (the key-value store's, or the record's when the store missed it).
struct SavedSpin {
    bool prizePaid = false;
    int count = 0;
};

// A spin of the wheel killed at every write step and at random instants: its prize and its
// count must land together or not at all, or the day's free spin is offered again after a prize.
class WheelSpinKillTest : public ConfirmationKillTest {
protected:
    void SetUp() override {
        ConfirmationKillTest::SetUp();
        // The local ad network's worker thread would not be forked with a child: a stand-in
        // takes the video loads that follow a reward.
        CorvoStudio::Frame::_02_Manager::SDKManager::Instance()->SetAdNetwork(std::make_unique<SdkManagerTest::FakeAdNetwork>());
        today = Engine::Clock::Now().ToDateString();
        before = Holdings(OnDiskRecord());
    }
    static std::array<int, 5> Holdings(const PlayerData& r) {
        return {r.currentTileNum, r.removerNum, r.refreshNum, r.undoNum, r.TilePack};
    }
    // The record with its journal, as the next start reads it.
    PlayerData OnDiskRecord() const {
        return CorvoStudio::Frame::_03_System::SaveManager::ReadFromDisk<PlayerData>(SaveFolder() / "0" / "SaveObjectFileName")
            .value_or(PlayerData{});
    }
    SavedSpin Saved() const {
        const PlayerData record = OnDiskRecord();
        SavedSpin spin{Holdings(record) != before, CorvoStudio::Frame::_03_System::SaveManager::GetInt(today)};
        if (const auto found = record.keyValueCatchUp.find(today); found != record.keyValueCatchUp.end())
            spin.count = std::max(spin.count, found->second);
        return spin;
    }
    void RestoreBeforeTheSpin() {
        RestoreSnapshot();
        CorvoStudio::Frame::_03_System::SaveManager::SetInt(today, 0);
    }

    // In the child: opens the wheel and spins once, free or paid by the chest video's reward.
    [[noreturn]] static void SpinInChild(bool paid) {
        auto* config = Screens().UI_Zephra_LuckyWheel_01->GetComponent<CorvoStudio::Frame::_03_System::UIZephraLuckyWheel01>()->config.Get();
        config->animationDuration = 0.3f;
        ShownScreen<UI_TileSpawnList>(&UI_LogicalManager::UI_TileSpawnList)->lwBtn->Click();
        RunFrame();
        Engine::SetAtomicWriteFaultHook(&KillAtChosenStep);
        report->confirmsStarted++;
        if (paid) {
            Sdk::Ads::AdEventRecord video;
            video.placementId = CorvoStudio::Frame::_02_Manager::SDKManager::Instance()->AdPlacementSo->IdOf(
                CorvoStudio::Frame::_02_Manager::AdPlacementSO::kChestAd);
            EventManager::Instance()->EventTrigger<Sdk::Ads::AdEventRecord>(
                CorvoStudio::Frame::_02_Manager::SDKConst::OnRewardVedioReward, video);
        } else {
            ShownScreen<CorvoStudio::Frame::_03_System::UIZephraLuckyWheel01>(&UI_LogicalManager::UI_Zephra_LuckyWheel_01)
                ->startBtn->Click();
        }
        RunSeconds(0.5f);
        ::_exit(0);
    }
    int RunSpin(bool paid, bool killSoon = false, std::chrono::microseconds delay = {}) {
        report->confirmsStarted = 0;
        report->stepsSeen = 0;
        const pid_t child = ::fork();
        if (child == 0) SpinInChild(paid);
        if (killSoon) {
            int status = 0;
            while (report->confirmsStarted < 1 && ::waitpid(child, &status, WNOHANG) == 0) std::this_thread::yield();
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    std::string today;
    std::array<int, 5> before{};
};

TEST_F(WheelSpinKillTest, AKillAtAnyWriteStepOfAFreeOrPaidSpinLeavesThePrizeWithItsCount) {
    for (const bool paid : {false, true}) {
        int points = 0;
        for (int step = 0; step < 64; ++step) {
            RestoreBeforeTheSpin();
            report->killAtStep = step;
            const int status = RunSpin(paid);
            const SavedSpin saved = Saved();
            EXPECT_EQ(saved.prizePaid, saved.count == 1)
                << (paid ? "paid" : "free") << " spin killed at write step " << step << ": prize " << saved.prizePaid
                << ", count " << saved.count;
            if (WIFEXITED(status)) {
                ASSERT_EQ(WEXITSTATUS(status), 0) << "the child could not spin";
                EXPECT_TRUE(saved.prizePaid) << "a spin run to its end is saved";
                break;
            }
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
            ++points;
        }
        std::printf("%s spin: killed at %d write steps\n", paid ? "paid" : "free", points);
        EXPECT_GT(points, 0);
    }
    report->killAtStep = -1;
}

// The rounds come from HEXVALE_KILL_ROUNDS, as for the placements.
TEST_F(WheelSpinKillTest, RandomKillsDuringSpinsNeverLeaveAPrizeWithoutItsCount) {
    const char* rounds = std::getenv("HEXVALE_KILL_ROUNDS");
    const int roundCount = rounds ? std::max(1, std::atoi(rounds)) : 30;
    std::mt19937 chance(20270103);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    report->killAtStep = -1;
    int apart = 0, both = 0, neither = 0;
    for (int round = 0; round < roundCount; ++round) {
        RestoreBeforeTheSpin();
        const bool paid = round % 2 == 1;
        RunSpin(paid, true, std::chrono::microseconds(delayMicroseconds(chance)));
        const SavedSpin saved = Saved();
        if (saved.prizePaid != (saved.count == 1)) {
            ++apart;
            ADD_FAILURE() << "round " << round << (paid ? " (paid)" : " (free)") << ": prize " << saved.prizePaid
                          << ", count " << saved.count;
        }
        both += saved.prizePaid && saved.count == 1;
        neither += !saved.prizePaid && saved.count == 0;
    }
    std::printf("spin kills %d: prize and count together %d, neither %d, apart %d\n", roundCount, both, neither, apart);
}

} // namespace

