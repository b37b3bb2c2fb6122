#include "engine/storage/AtomicFile.h"
#include "engine/storage/PersistentStorage.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

std::atomic<AtomicWriteFaultHook> faultHook{nullptr};
std::atomic<int> failedWrites{0};

// Takes errno as an argument, so it is read before the string building here can change it.
std::string Describe(std::string_view action, const std::filesystem::path& path, int errorNumber) {
    return std::string(action) + " " + path.string() + ": " + std::strerror(errorNumber);
}

std::string StepRefused(AtomicWriteStep step) {
    const AtomicWriteFaultHook hook = faultHook.load();
    if (hook == nullptr || hook(step)) return {};
    switch (step) {
    case AtomicWriteStep::CreateTemp: return "Injected failure before creating the temp file";
    case AtomicWriteStep::KeepPrevious: return "Injected failure before keeping the previous copy";
    case AtomicWriteStep::Replace: return "Injected failure before replacing the file";
    case AtomicWriteStep::SyncFolder: return "Injected failure before syncing the folder";
    case AtomicWriteStep::JournalWrite: return "Injected failure before writing the journal";
    case AtomicWriteStep::JournalSync: return "Injected failure before syncing the journal";
    case AtomicWriteStep::JournalReplace: return "Injected failure before replacing the journal";
    }
    return "Injected failure";
}

// Writes bytes to a new file at path and forces them to the disk. Whatever stood at path (a
// temp file left by a killed run, or a link planted there) is removed first, and the file is
// created exclusively, so the bytes never go anywhere else.
std::string WriteAndSync(const std::filesystem::path& path, std::string_view bytes) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Describe("Cannot remove", path, errno);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return Describe("Cannot create", path, errno);
    std::string error;
    // The umask may only take bits away; a umask that took the owner's ones must not lock us out.
    if (::fchmod(fd, 0600) != 0) error = Describe("Cannot set the mode of", path, errno);
    std::size_t written = 0;
    while (written < bytes.size() && error.empty()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count >= 0) {
            written += static_cast<std::size_t>(count);
        } else if (errno != EINTR) {
            error = Describe("Cannot write", path, errno);
        }
    }
    if (error.empty() && ::fsync(fd) != 0) error = Describe("Cannot sync", path, errno);
    if (::close(fd) != 0 && error.empty()) error = Describe("Cannot close", path, errno);
    return error;
}

// Makes previous a copy of target while target stays in place: a hard link, or a plain copy
// on file systems without them. Nothing to do when there is no target yet.
std::string KeepPrevious(const std::filesystem::path& target, const std::filesystem::path& previous) {
    if (::unlink(previous.c_str()) != 0 && errno != ENOENT) return Describe("Cannot remove", previous, errno);
    if (::link(target.c_str(), previous.c_str()) == 0 || errno == ENOENT) return {};
    // Without hard links (the browser's file system) link() may fail before it looks for the
    // target; a target that is not there has nothing to keep.
    if (errno == EPERM || errno == ENOSYS || errno == EMLINK) {
        std::error_code missing;
        if (!std::filesystem::exists(target, missing) && !missing) return {};
    }
    const auto oldBytes = ReadFile(target);
    if (!oldBytes) return "Cannot read " + target.string();
    return WriteAndSync(previous, *oldBytes);
}

std::string ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code statusError;
    const auto status = std::filesystem::status(path, statusError);
    // A missing file passes, as a first write creates it; a folder or device is refused before
    // anything is touched.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return path.string() + " is not a regular file";
    }
    std::filesystem::path temp = path;
    temp += ".tmp";
    std::string error = StepRefused(AtomicWriteStep::CreateTemp);
    if (!error.empty()) return error;
    error = WriteAndSync(temp, bytes);
    if (error.empty()) error = StepRefused(AtomicWriteStep::KeepPrevious);
    if (error.empty()) error = KeepPrevious(path, PreviousCopyPath(path));
    if (error.empty()) error = StepRefused(AtomicWriteStep::Replace);
    if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = Describe("Cannot rename over", path, errno);
    }
    // Up to this point path still holds its old content, so removing the temp file is all the
    // clean-up needed.
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    // The new bytes are already in place here, so an error now means only that the rename may not
    // survive a power cut.
    if (error = StepRefused(AtomicWriteStep::SyncFolder); !error.empty()) return error;
    // A bare name such as "save.json" has an empty parent path, which cannot be opened.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    return SyncFolder(folder);
}

} // namespace

// A rename changes the folder's entries, not the file, so syncing the file alone does not make it
// last.
std::string SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Describe("Cannot open folder", folder, errno);
    std::string error;
    if (::fsync(fd) != 0) error = Describe("Cannot sync folder", folder, errno);
    ::close(fd);
    return error;
}

FileResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    FileResult result{ReplaceFile(path, bytes)};
    NoteDurableWrite(path, result.error);
    return result;
}

void NoteDurableWrite(const std::filesystem::path& path, const std::string& error) {
    // A file that keeps failing (a full or read-only disk) is reported once, not at every save.
    static std::mutex mutex;
    static std::set<std::filesystem::path> failing;
    std::lock_guard lock(mutex);
    if (!error.empty()) {
        ++failedWrites;
        if (failing.insert(path).second) Log::Error("Writing " + path.string() + " failed: " + error);
    } else if (failing.erase(path) > 0) {
        Log::Info(path.string() + " is written again");
    }
    // Where the folder is a copy of the real storage (the browser), the copy goes out after this.
    if (error.empty()) PersistentStorage::NoteWrite();
}

bool AtomicWriteStepAllowed(AtomicWriteStep step) {
    return StepRefused(step).empty();
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* why, std::size_t maxBytes) {
    const auto refuse = [&](std::string reason, bool quiet = false) -> std::optional<std::string> {
        if (!quiet) Log::Warning(reason);
        if (why != nullptr) *why = std::move(reason);
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) return refuse(path.string() + " is a symbolic link; it is not followed");
        return refuse(Describe("Cannot open", path, errno), errno == ENOENT);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return refuse(path.string() + " is not a regular file");
    }
    if (static_cast<std::size_t>(status.st_size) > maxBytes) {
        ::close(fd);
        return refuse(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
            if (bytes.size() > maxBytes) {
                ::close(fd);
                return refuse(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
            }
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            const int readError = errno;
            ::close(fd);
            return refuse(Describe("Cannot read", path, readError));
        }
    }
    ::close(fd);
    return bytes;
}

FileResult CreatePrivateFolder(const std::filesystem::path& folder) {
    std::filesystem::path built;
    for (const auto& part : folder) {
        built /= part;
        struct stat status {};
        if (::lstat(built.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode)) continue;
            // Only the folder itself is checked for a link: a parent (the home folder) may be one.
            if (S_ISLNK(status.st_mode) && built == folder)
                return {folder.string() + " is a symbolic link; it is not used as a folder"};
            if (S_ISLNK(status.st_mode)) continue;
            return {folder.string() + ": " + built.string() + " is not a folder"};
        }
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return {Describe("Cannot create", built, errno)};
        if (::chmod(built.c_str(), 0700) != 0) return {Describe("Cannot set the mode of", built, errno)};
    }
    return {};
}

int FailedAtomicWriteCount() {
    return failedWrites.load();
}

void SetAtomicWriteFaultHook(AtomicWriteFaultHook hook) {
    faultHook.store(hook);
}

// Appends to the whole name, so "save.json" gives "save.json.prev" in the same folder; a hard link
// cannot cross file systems.
std::filesystem::path PreviousCopyPath(const std::filesystem::path& path) {
    std::filesystem::path previous = path;
    previous += ".prev";
    return previous;
}

} // namespace Engine
