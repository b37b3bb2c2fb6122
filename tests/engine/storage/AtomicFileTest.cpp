/*
 * Exercises WriteFileAtomic through what it leaves on disk: the target, the copy of the version
 * before it, and a temporary file beside the target. The tests cover plain replacement, refused
 * targets, failures injected at a chosen step, repeated log messages and a writer killed at random
 * moments. The rule behind them is that the target holds one complete version, old or new, even
 * when a write is interrupted.
 */
#include "engine/storage/AtomicFile.h"
#include "tests/RowName.h"
#include "StorageTestSupport.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <csignal>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Engine;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves a test early, before it can remove its own hook, and the hook would
    // then fail writes in later tests.
    void TearDown() override { SetAtomicWriteFaultHook(nullptr); }

    bool Exists(const std::filesystem::path& path) const { return std::filesystem::exists(path); }
    std::filesystem::path TempOf(const std::filesystem::path& path) const {
        auto temp = path;
        // Appends to the name without a separator: save.json becomes save.json.tmp. It must match
        // the name the writer uses, or the checks for a leftover file look in the wrong place.
        temp += ".tmp";
        return temp;
    }

    StorageTest::TempFolder folder;
    // Initialised from folder, so it has to stay declared after it.
    const std::filesystem::path target = folder / "save.json";
};

TEST_F(AtomicFileTest, FirstWriteCreatesTheFileWithoutAPreviousCopy) {
    ASSERT_TRUE(WriteFileAtomic(target, "first"));
    EXPECT_EQ(ReadFile(target), "first");
    EXPECT_FALSE(Exists(PreviousCopyPath(target)));
    EXPECT_FALSE(Exists(TempOf(target)));
}

TEST_F(AtomicFileTest, ShorterContentReplacesLongerCompletelyAndKeepsThePrevious) {
    ASSERT_TRUE(WriteFileAtomic(target, "a much longer first version"));
    ASSERT_TRUE(WriteFileAtomic(target, "short"));
    EXPECT_EQ(ReadFile(target), "short");
    EXPECT_EQ(ReadFile(PreviousCopyPath(target)), "a much longer first version");

    // The length is given because the text starts with a zero byte: taken as a C string it would
    // be empty. The previous copy goes back one version, so "short" now takes the place of the
    // long one.
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("\0bin\0", 5)));
    EXPECT_EQ(ReadFile(target), std::string("\0bin\0", 5));
    EXPECT_EQ(ReadFile(PreviousCopyPath(target)), "short");
    EXPECT_FALSE(Exists(TempOf(target)));
}

TEST_F(AtomicFileTest, EmptyContentIsAFileToo) {
    ASSERT_TRUE(WriteFileAtomic(target, "something"));
    ASSERT_TRUE(WriteFileAtomic(target, ""));
    // ReadFile returns an optional, so this tells an empty file from a missing one.
    EXPECT_EQ(ReadFile(target), "");
}

TEST_F(AtomicFileTest, ReadingAMissingFileGivesNothingQuietly) {
    ScopedLogCapture log;
    EXPECT_EQ(ReadFile(folder / "missing.json"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(AtomicFileTest, WriteIntoAFolderThatCannotExistFailsWithItsReason) {
    ASSERT_TRUE(WriteFileAtomic(folder / "plain-file", "not a folder"));
    const auto inside = folder / "plain-file" / "save.json";
    ScopedLogCapture log;
    const FileResult result = WriteFileAtomic(inside, "data");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("Not a directory"), std::string::npos) << result.error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, inside.string()));
    EXPECT_EQ(ReadFile(folder / "plain-file"), "not a folder");
}

TEST_F(AtomicFileTest, TargetThatIsAFolderIsRefused) {
    std::filesystem::create_directory(target);
    const FileResult result = WriteFileAtomic(target, "data");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("not a regular file"), std::string::npos) << result.error;
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_FALSE(Exists(TempOf(target)));
}

class AtomicFileFaultTest : public AtomicFileTest, public ::testing::WithParamInterface<AtomicWriteStep> {
protected:
    // Static because the hook is a plain function and cannot reach the test object. The test sets
    // it before installing the hook, which makes a step fail by returning false.
    static AtomicWriteStep failingStep;
    static bool FailAtChosenStep(AtomicWriteStep step) { return step != failingStep; }
};

AtomicWriteStep AtomicFileFaultTest::failingStep = AtomicWriteStep::KeepPrevious;

TEST_P(AtomicFileFaultTest, FailedStepLeavesTheOldFileAndNoTemp) {
    // Written before the hook is installed, so that there is an old version to preserve. It is
    // longer than the new text, so a partial overwrite would show.
    ASSERT_TRUE(WriteFileAtomic(target, "old version, longer than the new one"));
    failingStep = GetParam();
    SetAtomicWriteFaultHook(&FailAtChosenStep);
    ScopedLogCapture log;
    const FileResult result = WriteFileAtomic(target, "new");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("Injected failure"), std::string::npos) << result.error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Injected failure"));
    EXPECT_EQ(ReadFile(target), "old version, longer than the new one");
    EXPECT_FALSE(Exists(TempOf(target)));

    SetAtomicWriteFaultHook(nullptr);
    ASSERT_TRUE(WriteFileAtomic(target, "new"));
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ReadFile(PreviousCopyPath(target)), "old version, longer than the new one");
}

INSTANTIATE_TEST_SUITE_P(Steps, AtomicFileFaultTest,
                         ::testing::Values(AtomicWriteStep::CreateTemp, AtomicWriteStep::KeepPrevious,
                                           AtomicWriteStep::Replace),
                         [](const auto& info) {
                             // GoogleTest needs a distinct name for each value, so two steps
                             // falling to "Unknown" would clash.
                             switch (info.param) {
                             case AtomicWriteStep::CreateTemp: return std::string("CreateTemp");
                             case AtomicWriteStep::KeepPrevious: return std::string("KeepPrevious");
                             case AtomicWriteStep::Replace: return std::string("Replace");
                             case AtomicWriteStep::SyncFolder: return std::string("SyncFolder");
                             default: return std::string("Unknown");
                             }
                         });

TEST_F(AtomicFileTest, ALinkPlantedAtTheTempFileIsReplacedNotFollowed) {
    StorageTest::TempFolder outside;
    std::ofstream(outside / "victim") << "keep";
    std::filesystem::create_symlink(outside / "victim", TempOf(target));
    ASSERT_TRUE(WriteFileAtomic(target, "saved"));
    EXPECT_EQ(ReadFile(outside / "victim"), "keep");
    EXPECT_EQ(ReadFile(target), "saved");
    // symlink_status looks at the entry itself. Had the link been renamed onto the target, reading
    // would still give "saved", but through the link.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
}

TEST_F(AtomicFileTest, AFileThatKeepsFailingIsReportedOnceUntilItIsWrittenAgain) {
    const std::filesystem::path blocked = folder / "missing-folder" / "save.json";
    ScopedLogCapture log;
    // Three failures in a row log one error. The successful write below ends the streak, so the
    // next failure is logged again and the count becomes 2.
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(WriteFileAtomic(blocked, "data").ok());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    std::filesystem::create_directory(folder / "missing-folder");
    ASSERT_TRUE(WriteFileAtomic(blocked, "data"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "written again"));
    std::filesystem::remove_all(folder / "missing-folder");
    EXPECT_FALSE(WriteFileAtomic(blocked, "data").ok());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(AtomicFileTest, KilledWriterNeverLeavesATornFile) {
    // Two versions of clearly different length, so that any mix or truncation is noticed.
    const std::string longVersion(192 * 1024, 'L');
    const std::string shortVersion = std::string(3000, 'S') + "end";
    ASSERT_TRUE(WriteFileAtomic(target, longVersion));

    // Kills land anywhere within about three writes, as long as writes take on this machine now
    // (a busy disk makes each sync slower).
    const auto timed = std::chrono::steady_clock::now();
    // Even passes write the short version and odd ones the long, so the average covers two of
    // each.
    for (int n = 0; n < 4; ++n) WriteFileAtomic(target, n % 2 == 0 ? shortVersion : longVersion);
    const auto writeMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - timed).count() / 4;
    std::mt19937 chance(20240611);
    // At an average of 500 microseconds a write the range is 0 to 4000; at 3000 it is 0 to 9000.
    std::uniform_int_distribution<int> killDelayMicroseconds(0, std::max(4000, static_cast<int>(3 * writeMicroseconds)));
    // Forking a sanitized process on a busy machine can take longer than a write: the delay
    // counts from when the writer runs. The writer counts the writes it finished.
    struct Shared {
        std::atomic<bool> running;
        std::atomic<int> finishedWrites;
    };
    // Shared and anonymous, so the parent sees what the forked writer stores. With ordinary memory
    // the writer would change its own copy and the parent would wait for running forever.
    void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) Shared{};
    int roundsKilledAfterAWrite = 0;
    for (int round = 0; round < 200; ++round) {
        // Reset before the fork: a flag left from the last round would start the delay before this
        // writer runs.
        shared->running = false;
        shared->finishedWrites = 0;
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            shared->running = true;
            // The loop has no exit, so the child never returns into the test framework; SIGKILL
            // ends it.
            for (int n = 0;; ++n) {
                WriteFileAtomic(target, n % 2 == 0 ? shortVersion : longVersion);
                ++shared->finishedWrites;
            }
        }
        while (!shared->running) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(killDelayMicroseconds(chance)));
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);

        // The writer has been reaped, so nothing changes the files while they are read. The next
        // round starts from what this kill left on disk, which may include a temporary file.
        const auto content = ReadFile(target);
        ASSERT_TRUE(content.has_value()) << "target missing after round " << round;
        ASSERT_TRUE(*content == longVersion || *content == shortVersion)
            << "torn file of " << content->size() << " bytes after round " << round;
        const auto previous = ReadFile(PreviousCopyPath(target));
        if (previous) {
            ASSERT_TRUE(*previous == longVersion || *previous == shortVersion)
                << "torn previous copy of " << previous->size() << " bytes after round " << round;
        }
        // Adds 1 if this round's writer finished at least one write; the test needs 11 such rounds
        // out of 200.
        roundsKilledAfterAWrite += shared->finishedWrites > 0;
    }
    ::munmap(memory, sizeof(Shared));
    // The kills must have landed after finished writes, not only inside the first, often enough
    // to mean something.
    EXPECT_GT(roundsKilledAfterAWrite, 10);
}

} // namespace
