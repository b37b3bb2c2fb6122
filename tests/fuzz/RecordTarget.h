#pragma once
// A record file as the game reads it at start: whatever the bytes, the reader gives a record or
// sets the file aside, and a record it gave is written and read back the same.
#include "FuzzTarget.h"
#include "engine/reflect/TypeRegistry.h"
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

template <class T>
std::optional<T> ReadRecord(const std::filesystem::path& path) {
    std::optional<T> loaded;
    CorvoStudio::Frame::_03_System::ReadRecordFile(path, [&loaded](std::string_view text, std::string& error) {
        T record;
        if (!Engine::ReadRecordJson(text, record, error)) return false;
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
    const std::optional<T> record = ReadRecord<T>(file);
    if (!record) return;
    const std::filesystem::path copy = folder / "copy";
    const std::string written = Engine::WriteRecordJson(*record, 2);
    FUZZ_CHECK(CorvoStudio::Frame::_03_System::WriteRecordFile(copy, written), written);
    const std::optional<T> again = ReadRecord<T>(copy);
    FUZZ_CHECK(again.has_value(), written);
    FUZZ_CHECK(*again == *record, written);
}

} // namespace Fuzz
