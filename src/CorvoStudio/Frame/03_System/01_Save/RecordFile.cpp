#include "src/CorvoStudio/Frame/03_System/01_Save/RecordFile.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <system_error>

namespace CorvoStudio::Frame::_03_System {

namespace {

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

// Parses the file's text; nullopt when the file cannot be read at all.
std::optional<bool> TryParse(const std::filesystem::path& path, const RecordParser& parse,
                             std::string& error) {
    const std::optional<std::string> text = Engine::ReadFile(path);
    if (!text) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (text->empty()) {
        error = "is empty";
        return false;
    }
    return parse(*text, error);
}

void ReportDamaged(const std::filesystem::path& path, const std::string& why) {
    const std::optional<std::filesystem::path> aside = SetAsideDamagedFile(path);
    Engine::Log::Error(
        "CorvoFramework: save file " + path.string() + " " + why +
        (aside ? "; set aside as " + aside->filename().string() : "; it could not be set aside"));
}

// Gives the previous copy the file's name as well (a hard link, else a copy), so that the next
// save keeps it as the previous copy again.
void PutBack(const std::filesystem::path& previous, const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_hard_link(previous, path, error);
    if (!error) return;
    std::filesystem::copy_file(previous, path, error);
    if (error)
        Engine::Log::Error("CorvoFramework: cannot put " + previous.string() +
                           " back in place: " + error.message());
}

} // namespace

bool WriteRecordFile(const std::filesystem::path& path, std::string_view text) {
    return Engine::WriteFileAtomic(path, text).ok();
}

RecordFileState ReadRecordFile(const std::filesystem::path& path, const RecordParser& parse) {
    if (!Exists(path)) return RecordFileState::Missing;
    std::string error;
    const std::optional<bool> parsed = TryParse(path, parse, error);
    if (parsed && *parsed) return RecordFileState::Loaded;
    ReportDamaged(path, parsed ? "holds no readable record (" + error + ")" : error);
    return RecordFileState::Damaged;
}

bool ReadRecordFileOrPrevious(const std::filesystem::path& path, const RecordParser& parse) {
    if (ReadRecordFile(path, parse) == RecordFileState::Loaded) return true;
    const std::filesystem::path previous = Engine::PreviousCopyPath(path);
    if (!Exists(previous)) return false;
    std::string error;
    const std::optional<bool> parsed = TryParse(previous, parse, error);
    if (!parsed || !*parsed) {
        ReportDamaged(previous, parsed ? "holds no readable record (" + error + ")" : error);
        return false;
    }
    Engine::Log::Warning("CorvoFramework: loaded the previous copy of " + path.string());
    if (!Exists(path)) PutBack(previous, path);
    return true;
}

namespace {

// "<path>.damaged-N" with the lowest N that no file takes; nullopt when none is free.
std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& path) {
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = path;
        aside += ".damaged-" + std::to_string(n);
        if (!Exists(aside)) return aside;
    }
    Engine::Log::Error("CorvoFramework: no free name to set " + path.string() + " aside");
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& path) {
    std::optional<std::filesystem::path> aside = FreeAsideName(path);
    if (!aside) return std::nullopt;
    std::error_code error;
    std::filesystem::rename(path, *aside, error);
    if (!error) return aside;
    Engine::Log::Error("CorvoFramework: cannot move " + path.string() + " aside: " + error.message());
    return std::nullopt;
}

std::filesystem::path KeepDamagedText(const std::filesystem::path& path, std::string_view text) {
    std::optional<std::filesystem::path> aside = FreeAsideName(path);
    if (!aside || !Engine::WriteFileAtomic(*aside, text).ok()) return {};
    return *aside;
}

} // namespace CorvoStudio::Frame::_03_System
