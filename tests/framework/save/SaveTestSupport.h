/*
 * Shared ground for the save tests: sample records, helpers that read and write files without
 * going through the save manager, and a fixture that gives each test its own data folder. The
 * helpers matter because a load through the manager may answer from memory or repair a damaged
 * file, which would hide what is really on disk. The fixture resets the manager's state before and
 * after a test, and Restart does the same in the middle of one to imitate a new run.
 */
#pragma once
#include "engine/core/Clock.h"
#include "engine/math/Guid.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace SaveTest {

struct NestedRecord {
    static constexpr std::string_view kTypeName = "NestedRecord";
    int32_t level = 0;
    bool flag = false;
    // The names given here are the keys used in the JSON text; each one is bound to a member.
    static void Reflect(Engine::TypeBuilder<NestedRecord>& type) {
        type.Field("level", &NestedRecord::level).Field("flag", &NestedRecord::flag);
    }
    friend bool operator==(const NestedRecord&, const NestedRecord&) = default;
};

// A record with every kind of field the save files hold.
struct SampleRecord {
    // Also the file name used when a save or load is given none.
    static constexpr std::string_view kTypeName = "SampleRecord";
    std::string name;
    int32_t count = 0;
    float ratio = 0.0f;
    Engine::LocalDateTime when;
    std::optional<std::string> note;
    std::vector<std::string> tags;
    std::map<Engine::Guid, std::vector<std::string>> tiles;
    NestedRecord nested;
    std::vector<NestedRecord> history;
    static void Reflect(Engine::TypeBuilder<SampleRecord>& type) {
        type.Field("name", &SampleRecord::name)
            .Field("count", &SampleRecord::count)
            .Field("ratio", &SampleRecord::ratio)
            .Field("when", &SampleRecord::when)
            .Field("note", &SampleRecord::note)
            .Field("tags", &SampleRecord::tags)
            .Field("tiles", &SampleRecord::tiles)
            .Field("nested", &SampleRecord::nested)
            .Field("history", &SampleRecord::history);
    }
    // Compares all members, including one that Reflect forgot to list, so such a gap shows up as a
    // failed round trip.
    friend bool operator==(const SampleRecord&, const SampleRecord&) = default;
};

// Shares no field or type name with SampleRecord, so its text stands for a valid file of the wrong
// type.
struct OtherRecord {
    static constexpr std::string_view kTypeName = "OtherRecord";
    int32_t value = 0;
    static void Reflect(Engine::TypeBuilder<OtherRecord>& type) { type.Field("value", &OtherRecord::value); }
};

// Equal arguments give equal records, so a test can build the expected value again instead of
// keeping the saved one.
inline SampleRecord FilledRecord(std::string name, int32_t count) {
    SampleRecord record;
    record.name = std::move(name);
    record.count = count;
    // Has no exact binary form, so the text must carry enough digits to give back the same float.
    record.ratio = 0.1f;
    record.when = {2025, 12, 31, 23, 59, 58};
    // Non-ASCII text, quotes and a line break, which need correct encoding and escaping.
    record.note = "你好, \"quoted\"\n";
    record.tags = {"a", "", "c"};
    record.tiles[*Engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e")] = {"(1,0,2)", "(3,0,4)"};
    // A key with an empty list has to come back as such and not be dropped.
    record.tiles[Engine::Guid()] = {};
    record.nested = {7, true};
    record.history = {{1, false}, {2, true}};
    return record;
}

// The optional can be compared directly with a string: a file without a result then fails the
// check instead of being dereferenced.
inline std::optional<std::string> ReadText(const std::filesystem::path& path) {
    return Engine::ReadFile(path);
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps line ends as given. The temporary stream closes at the end of the
    // statement, so a read that follows sees the full text. The folder must already exist.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The record in a file, read straight from the disk, or nullopt when it does not hold one.
template <class T> std::optional<T> ReadRecordFromDisk(const std::filesystem::path& path) {
    const std::optional<std::string> text = Engine::ReadFile(path);
    T record;
    std::string error;
    // The missing text is tested first, so it is not dereferenced.
    if (!text || !Engine::ReadRecordJson(*text, record, error)) return std::nullopt;
    return record;
}

inline std::filesystem::path AsideOf(const std::filesystem::path& path, int n = 1) {
    std::filesystem::path aside = path;
    // += appends to the file name without a separator: "Record" becomes "Record.damaged-1" in the
    // same folder.
    aside += ".damaged-" + std::to_string(n);
    return aside;
}

// Each test gets an empty data folder, a fixed clock and a save store that has not set up yet.
class SaveStoreFixture : public ::testing::Test {
protected:
    static constexpr Engine::LocalDateTime kStartTime{2026, 3, 14, 9, 0, 0};

    void SetUp() override {
        Engine::DataFolder::SetRoot(temp.path());
        // Drops whatever an earlier test left in memory, so the store sets itself up in the new
        // folder.
        CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
        Engine::Clock::SetNow(kStartTime);
    }
    void TearDown() override {
        // Puts the global state back, since the manager, data folder and clock outlive the fixture
        // object.
        CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
        Engine::DataFolder::SetRoot({});
        Engine::Clock::ResetToSystem();
    }

    // As the next run of the game: everything in memory is forgotten and read back from disk.
    static void Restart() { CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests(); }

    std::filesystem::path SaveDir() const { return temp.path() / "saveData"; }
    std::filesystem::path SlotManagerFile() const { return SaveDir() / "SlotManagerData"; }
    std::filesystem::path SlotFile(int32_t saveID, const std::string& name) const {
        // SlotFile(0, "Record") is saveData/0/Record.
        return SaveDir() / std::to_string(saveID) / name;
    }
    std::filesystem::path SettingFile(const std::string& name) const {
        return temp.path() / "settingData" / name;
    }

    // Built before SetUp and destroyed after TearDown, so its path is usable in both.
    StorageTest::TempFolder temp;
};

} // namespace SaveTest
