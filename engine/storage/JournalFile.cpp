/*
 * Carries out the durable file steps of a journal with direct POSIX calls. The private helpers
 * return an error text, empty on success, and go on only while it is empty; the public write
 * functions wrap that text in a FileResult and pass it to NoteDurableWrite, on success too. A
 * whole file is replaced in two calls, WriteNewDurable under a side name and then RenameDurable
 * onto the target. Nothing is kept between calls.
 */
#include "engine/storage/JournalFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

// errno is passed by value, so building the text here cannot change the number described.
std::string Describe(std::string_view action, const std::filesystem::path& path, int errorNumber) {
    return std::string(action) + " " + path.string() + ": " + std::strerror(errorNumber);
}

std::string Refused(AtomicWriteStep step) {
    return AtomicWriteStepAllowed(step) ? std::string() : "Injected failure at a journal step";
}

std::string WriteAll(int fd, const std::filesystem::path& path, std::string_view bytes) {
    std::size_t written = 0;
    // write may take fewer bytes than asked: if 4 of 10 go out, the next turn sends the remaining
    // 6 from offset 4. An interrupted call is simply repeated.
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count >= 0) written += static_cast<std::size_t>(count);
        else if (errno != EINTR) return Describe("Cannot write", path, errno);
    }
    return {};
}

// Writes and syncs bytes on an open file, then closes it.
std::string WriteSyncClose(int fd, const std::filesystem::path& path, std::string_view bytes) {
    std::string error = Refused(AtomicWriteStep::JournalWrite);
    if (error.empty()) error = WriteAll(fd, path, bytes);
    if (error.empty()) error = Refused(AtomicWriteStep::JournalSync);
    if (error.empty() && ::fsync(fd) != 0) error = Describe("Cannot sync", path, errno);
    // The close runs even after a failure, so the descriptor is not leaked, but the first error is
    // the one kept.
    if (::close(fd) != 0 && error.empty()) error = Describe("Cannot close", path, errno);
    return error;
}

std::string Append(const std::filesystem::path& path, std::string_view bytes) {
    // Without O_CREAT a missing file is an error. O_NONBLOCK keeps the open from waiting on a
    // FIFO.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Describe("Cannot open", path, errno);
    struct stat status {};
    // Checked on the descriptor, so the answer is about the file really opened, even if the path
    // changes meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return path.string() + " is not a regular file";
    }
    return WriteSyncClose(fd, path, bytes);
}

std::string WriteNew(const std::filesystem::path& path, std::string_view bytes) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Describe("Cannot remove", path, errno);
    // O_EXCL makes this fail if something appeared at the path after the unlink.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return Describe("Cannot create", path, errno);
    return WriteSyncClose(fd, path, bytes);
}

std::string Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (std::string error = Refused(AtomicWriteStep::JournalReplace); !error.empty()) return error;
    if (::rename(from.c_str(), to.c_str()) != 0) return Describe("Cannot rename over", to, errno);
    // A bare name has no parent path, so the current folder is synced. An error from here comes
    // after the rename: the target already holds the new bytes.
    return SyncFolder(to.has_parent_path() ? to.parent_path() : ".");
}

} // namespace

FileResult AppendDurable(const std::filesystem::path& path, std::string_view bytes) {
    FileResult result{Append(path, bytes)};
    NoteDurableWrite(path, result.error);
    return result;
}

FileResult WriteNewDurable(const std::filesystem::path& path, std::string_view bytes) {
    FileResult result{WriteNew(path, bytes)};
    // A partly written file must not stay behind to be renamed into place.
    if (!result) ::unlink(path.c_str());
    NoteDurableWrite(path, result.error);
    return result;
}

FileResult RenameDurable(const std::filesystem::path& from, const std::filesystem::path& to) {
    FileResult result{Rename(from, to)};
    NoteDurableWrite(to, result.error);
    return result;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error) {
    // Cleared first, because nullopt with an empty error means the file does not exist.
    error.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) error = Describe("Cannot open", path, errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = path.string() + " is not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::size_t>(status.st_size) > maxBytes) {
        ::close(fd);
        error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
            // The file can grow after fstat, so the limit is checked again: with maxBytes 100, 100
            // bytes pass and 101 are refused.
            if (bytes.size() > maxBytes) {
                error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
                break;
            }
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            error = Describe("Cannot read", path, errno);
            break;
        }
    }
    ::close(fd);
    if (!error.empty()) return std::nullopt;
    return bytes;
}

} // namespace Engine
