/*
 * Turns the numbered folders under a save directory into a list of slot numbers, each paired with
 * a local time taken from the folder's latest write. Entries that are not directories, or whose
 * names are not accepted as slot numbers, are passed over. The result is sorted by number and
 * nothing on disk is changed.
 */
#include "src/CorvoStudio/Frame/03_System/01_Save/SlotFolderScan.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace CorvoStudio::Frame::_03_System {

namespace {

std::optional<int32_t> SlotNumberOf(const std::string& name) {
    // A leading zero is refused, so "007" is not taken for slot 7, while "0" alone passes.
    if (name.empty() || (name.size() > 1 && name[0] == '0')) return std::nullopt;
    int32_t number = 0;
    // Parsing stops at the first non-digit: "12a" gives 12 with end short of the name, so the end
    // check rejects it.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || number < 0) return std::nullopt;
    // The next slot number must stay representable.
    if (number == std::numeric_limits<int32_t>::max()) return std::nullopt;
    return number;
}

Engine::LocalDateTime ToLocalTime(std::filesystem::file_time_type time) {
    // Through both clocks' present, as file_clock::to_sys is missing from some standard libraries.
    const auto system = std::chrono::system_clock::now() +
                        std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            time - std::filesystem::file_time_type::clock::now());
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::filesystem::file_time_type LatestWriteIn(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::file_time_type latest = std::filesystem::last_write_time(folder, error);
    // Overwriting a file in place need not touch the folder's own time, so its direct entries are
    // checked too.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code entryError;
        const auto time = entry.last_write_time(entryError);
        if (!entryError) latest = std::max(latest, time);
    }
    return latest;
}

} // namespace

std::vector<SlotFolder> ScanSlotFolders(const std::filesystem::path& saveDirPath) {
    std::vector<SlotFolder> found;
    std::error_code error;
    // A directory that cannot be opened gives an empty range, hence an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(saveDirPath, error)) {
        std::error_code typeError;
        if (!entry.is_directory(typeError)) continue;
        if (const auto number = SlotNumberOf(entry.path().filename().string()))
            found.push_back({*number, ToLocalTime(LatestWriteIn(entry.path()))});
    }
    // Directory iteration order is unspecified.
    std::sort(found.begin(), found.end(),
              [](const SlotFolder& a, const SlotFolder& b) { return a.saveID < b.saveID; });
    return found;
}

} // namespace CorvoStudio::Frame::_03_System
