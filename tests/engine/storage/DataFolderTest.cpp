/*
 * Checks where the data folder lies, that asking for it creates it, and which names may be
 * resolved inside it. The root is shared by the whole process: a test sets it with SetRoot, then
 * reads it back through Root and Resolve, and TearDown clears it so that the next test starts
 * without one. With no root set, the folder comes from XDG_DATA_HOME or HOME, which
 * ScopedEnvironment swaps and restores. Failures are observed through return values and the
 * captured log.
 */
#include "engine/storage/DataFolder.h"
#include "StorageTestSupport.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

using namespace Engine;

namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive the change.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    // Empty means the variable was not set at all, so the destructor unsets it instead of leaving
    // an empty string.
    std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
protected:
    void TearDown() override { DataFolder::SetRoot({}); }
    StorageTest::TempFolder temp;
};

TEST_F(DataFolderTest, SetRootIsUsedAndCreated) {
    const auto root = temp / "data" / "nested";
    DataFolder::SetRoot(root);
    EXPECT_EQ(DataFolder::Root(), root);
    EXPECT_TRUE(std::filesystem::is_directory(root));
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsReportedOnce) {
    // A regular file where the folder should go: every file of the run asks for the root.
    std::ofstream(temp / "taken") << "not a folder";
    for (const char* name : {"taken/data", "taken/other"}) {
        DataFolder::SetRoot(temp / name);
        ScopedLogCapture log;
        // Eight requests per root give one report, and the second name shows that a new root is
        // reported afresh.
        for (int i = 0; i < 4; ++i) {
            DataFolder::Root();
            DataFolder::Resolve("saveData/0/PlayerData.json");
        }
        int reports = 0;
        for (const auto& [level, line] : log.Lines()) reports += line.find("Cannot create data folder") != std::string::npos;
        EXPECT_EQ(reports, 1) << name << ": each root is reported, once";
        EXPECT_TRUE(log.Contains(LogLevel::Error, name)) << name;
    }
}

TEST_F(DataFolderTest, DefaultsToXdgDataHomeThenHome) {
    const ScopedEnvironment home("HOME", (temp / "home").c_str());
    {
        const ScopedEnvironment xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
        EXPECT_EQ(DataFolder::Root(), temp / "xdg" / "hexvale");
        EXPECT_TRUE(std::filesystem::is_directory(temp / "xdg" / "hexvale"));
    }
    {
        const ScopedEnvironment xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DataFolder::Root(), temp / "home" / ".local" / "share" / "hexvale");
    }
    {
        // A relative XDG_DATA_HOME is not to be used.
        const ScopedEnvironment xdg("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(DataFolder::Root(), temp / "home" / ".local" / "share" / "hexvale");
    }
}

TEST_F(DataFolderTest, ResolvesRelativeNamesInsideTheRoot) {
    DataFolder::SetRoot(temp.path());
    EXPECT_EQ(DataFolder::Resolve("slot1.json"), temp / "slot1.json");
    EXPECT_EQ(DataFolder::Resolve("saves/slot1.json"), temp.path() / "saves" / "slot1.json");
    // Two dots inside a longer name are not a parent step, so these stay allowed.
    EXPECT_EQ(DataFolder::Resolve("..hidden/x..y"), temp.path() / "..hidden" / "x..y");
}

TEST_F(DataFolderTest, RefusesPathsThatCouldLeaveTheRoot) {
    DataFolder::SetRoot(temp / "root");
    // saves/../slot.json would still end inside the root, yet it is refused like the paths that
    // leave it.
    for (const char* path : {"", "/etc/passwd", "..", "../outside.json", "saves/../../outside.json",
                             "saves/..", "saves/../slot.json"}) {
        ScopedLogCapture log;
        EXPECT_EQ(DataFolder::Resolve(path), std::nullopt) << path;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "outside the data folder")) << path;
    }
}

} // namespace
