#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// What a file operation did: an empty error means it succeeded.
struct FileResult {
    std::string error;

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// Replaces the file at path with bytes (a file only the user may read: 0600) so that, whatever instant the process or machine stops,
// the path holds either the old or the new content in full. The bytes go to "<name>.tmp" in the
// same folder, created afresh (a stale file or a planted link there is removed, never followed)
// and synced; the old file is kept as "<name>.prev"; the temp file is renamed
// over the target and the folder synced. Never throws; a failure leaves the old file as it was,
// removes the temp file, logs an error and returns its text. Not for two writers of one path at once.
FileResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// How many WriteFileAtomic calls (and journal writes) of this process have failed, so a run can
// end saying so.
int FailedAtomicWriteCount();

// Counts a failed durable write of path and logs it (once while the path keeps failing); an
// empty error notes that the path is written again.
void NoteDurableWrite(const std::filesystem::path& path, const std::string& error);

// The most ReadFile takes from one file unless told otherwise.
constexpr std::size_t kMaxReadFileBytes = 64u << 20;

// The whole file, or nullopt when it cannot be read, with why in *why when given (a missing file
// is not reported; any other failure logs a warning). Only a regular file of at most maxBytes is
// read, never through a symbolic link, and opening never blocks (a FIFO in its place is refused).
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* why = nullptr,
                                    std::size_t maxBytes = kMaxReadFileBytes);

// Creates the folder and any missing parents, each private to the user (0700 whatever the
// umask); an existing folder is left as it is. A folder that exists as a symbolic link is refused.
FileResult CreatePrivateFolder(const std::filesystem::path& folder);

// Where WriteFileAtomic keeps the previous good copy of path.
std::filesystem::path PreviousCopyPath(const std::filesystem::path& path);

// The points inside WriteFileAtomic at which a test can make the next step fail.
enum class AtomicWriteStep {
    CreateTemp,   // nothing is touched yet; the temp file is about to be created
    KeepPrevious, // the temp file is written and synced; the old file is about to be kept as .prev
    Replace,      // .prev is in place; the temp file is about to be renamed over the target
    SyncFolder,   // the target holds the new bytes; its folder is about to be synced
    // The steps of the durable appends and small new files of JournalFile.h.
    JournalWrite,   // the bytes are about to be written (appended, or into a new file)
    JournalSync,    // the bytes are written; the file is about to be synced
    JournalReplace, // a synced new file is about to be renamed over its target
};

// Test hook: called as each step is about to run; returning false makes that step fail.
// nullptr (the default) lets every step run.
using AtomicWriteFaultHook = bool (*)(AtomicWriteStep step);
void SetAtomicWriteFaultHook(AtomicWriteFaultHook hook);
// False when the fault hook refuses the step.
bool AtomicWriteStepAllowed(AtomicWriteStep step);

// Syncs a folder, so that a rename or a new file in it lasts; an error text, empty on success.
std::string SyncFolder(const std::filesystem::path& folder);

} // namespace Engine
