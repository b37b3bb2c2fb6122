/*
 * Reads record files through a parser that the caller supplies, and moves what is unreadable or
 * flawed out of the way instead of overwriting it. TryParse turns one copy of a file into a
 * CopyRead, and the two public readers act on that verdict: one stops there, the other goes on to
 * the previous copy that an atomic write leaves behind. Setting aside is a rename to a numbered
 * name, which frees the original name for the next write. No state is kept between calls.
 */
#include "src/CorvoStudio/Frame/03_System/01_Save/RecordFile.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <system_error>

namespace CorvoStudio::Frame::_03_System {

namespace {

// Looks at the name itself, so a link that leads nowhere counts as present and goes on to be read
// and set aside. Only not_found gives false; a status that cannot be had for another reason counts
// as present too.
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

// What one copy of a record file held.
struct CopyRead {
    // Decides which of the other two fields counts: when false, error says why; when true, damage
    // lists the flaws, if there are any.
    bool isRecord = false;
    std::vector<std::string> damage;
    std::string error;

    bool IsSound() const { return isRecord && damage.empty(); }
    std::string Why() const {
        if (!isRecord) return error;
        std::string why = "is damaged:";
        // Eight flaws at most are spelled out, so a badly damaged file still gives one readable
        // log line. With 11 flaws the text ends in "; and 3 more".
        for (size_t i = 0; i < damage.size() && i < 8; ++i) why += (i == 0 ? " " : "; ") + damage[i];
        if (damage.size() > 8) why += "; and " + std::to_string(damage.size() - 8) + " more";
        return why;
    }
};

CopyRead TryParse(const std::filesystem::path& path, RecordCopy copy, const RecordParser& parse) {
    CopyRead read;
    std::string why;
    const std::optional<std::string> text = Engine::ReadFile(path, &why);
    if (!text) {
        read.error = "cannot be read (" + why + ")";
    } else if (text->empty()) {
        read.error = "is empty";
    } else {
        std::string error;
        read.isRecord = parse(*text, copy, read.damage, error);
        if (!read.isRecord) read.error = "holds no readable record (" + error + ")";
    }
    return read;
}

// Moves the file before logging, so that the one line can say where it went. Call it only after
// the copy has been read, since the path is vacant once the move succeeds.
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
    // Neither call replaces an existing file: both report an error when the name is taken.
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
    const CopyRead read = TryParse(path, RecordCopy::Current, parse);
    if (read.IsSound()) return RecordFileState::Loaded;
    ReportDamaged(path, read.Why());
    return RecordFileState::Damaged;
}

std::optional<RecordCopy> ReadRecordFileOrPrevious(const std::filesystem::path& path, const RecordParser& parse) {
    std::optional<CopyRead> current;
    if (Exists(path)) {
        current = TryParse(path, RecordCopy::Current, parse);
        if (current->IsSound()) return RecordCopy::Current;
        ReportDamaged(path, current->Why());
    }
    const std::filesystem::path previous = Engine::PreviousCopyPath(path);
    if (!Exists(previous)) {
        if (current && current->isRecord) return RecordCopy::Current;
        return std::nullopt;
    }
    const CopyRead older = TryParse(previous, RecordCopy::Previous, parse);
    if (older.IsSound()) {
        Engine::Log::Warning("CorvoFramework: loaded the previous copy of " + path.string());
        // The name is still taken here only when the flawed file could not be set aside; the
        // previous copy is then used without being put back.
        if (!Exists(path)) PutBack(previous, path);
        return RecordCopy::Previous;
    }
    ReportDamaged(previous, older.Why());
    // Reading the previous copy did not disturb this result, because the parser keeps a record for
    // each copy. Of two flawed copies the newer one wins.
    if (current && current->isRecord) {
        Engine::Log::Warning("CorvoFramework: kept the readable entries of " + path.string());
        return RecordCopy::Current;
    }
    if (older.isRecord) {
        Engine::Log::Warning("CorvoFramework: kept the readable entries of the previous copy of " + path.string());
        return RecordCopy::Previous;
    }
    return std::nullopt;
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
    // The new name is in the same folder, so this is a plain rename whatever the size. A symbolic
    // link is moved itself, not its target, which CreateFolder in the save manager relies on.
    std::filesystem::rename(path, *aside, error);
    if (!error) return aside;
    Engine::Log::Error("CorvoFramework: cannot move " + path.string() + " aside: " + error.message());
    return std::nullopt;
}

std::filesystem::path KeepDamagedText(const std::filesystem::path& path, std::string_view text) {
    std::optional<std::filesystem::path> aside = FreeAsideName(path);
    // Nothing is moved here: path only supplies the start of the name, and a file at path stays as
    // it is.
    if (!aside || !Engine::WriteFileAtomic(*aside, text).ok()) return {};
    return *aside;
}

} // namespace CorvoStudio::Frame::_03_System
