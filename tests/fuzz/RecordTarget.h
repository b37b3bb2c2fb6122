#pragma once
// A record file as the game reads it at start: whatever the bytes, the reader gives a record
// (sound, or repaired from a flawed file that it set aside) or none, and a record it gave is
// written and read back sound and the same.
#include "FuzzTarget.h"
#include "engine/reflect/SavedRecord.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/RecordFile.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace Fuzz {

// A folder of this process's own, emptied before each input.
inline const std::filesystem::path& RecordFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hexvale-fuzz-record-" + std::to_string(::getpid()));
    return folder;
}

// The file's record as the save store reads it, with the record type's own checks.
template <class T>
std::optional<T> ReadRecord(const std::filesystem::path& path, CorvoStudio::Frame::_03_System::RecordFileState& state) {
    std::optional<T> loaded;
    state = CorvoStudio::Frame::_03_System::ReadRecordFile(
        path, [&loaded](std::string_view text, CorvoStudio::Frame::_03_System::RecordCopy, std::vector<std::string>& damage,
                        std::string& error) {
            T record;
            if (!Engine::ReadSavedRecord(text, record, damage, error)) return false;
            if constexpr (requires { T::FindDamage(record, damage); }) T::FindDamage(record, damage);
            loaded = std::move(record);
            return true;
        });
    return loaded;
}

template <class T>
void CheckRecordReader(const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = RecordFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / std::string(T::kTypeName);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    using CorvoStudio::Frame::_03_System::RecordFileState;
    RecordFileState state{};
    const std::optional<T> record = ReadRecord<T>(file, state);
    if (!record) return;
    const std::filesystem::path copy = folder / "copy";
    const std::string written = Engine::WriteSavedRecord(*record);
    FUZZ_CHECK(CorvoStudio::Frame::_03_System::WriteRecordFile(copy, written), written);
    RecordFileState again{};
    const std::optional<T> read = ReadRecord<T>(copy, again);
    FUZZ_CHECK(again == RecordFileState::Loaded && read.has_value(), written);
    FUZZ_CHECK(*read == *record, written);
}

} // namespace Fuzz
