/*
 * Turns a message into one escaped line for stderr and the open file, then hands the message
 * itself to the registered sinks, all under one process-wide lock. The lock stays held while sinks
 * run, so a sink may call back into Log on its own thread while other threads wait.
 * ScopedLogCapture is a client of the same sink list and guards the lines it collects with a mutex
 * of its own.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

struct SinkEntry {
    int id;
    // Shared, so that the list copied in Write keeps a sink's function alive even when the sink
    // removes itself while running.
    std::shared_ptr<const Log::Sink> sink;
};

struct LogState {
    // Recursive: a sink may log, or add and remove sinks, while a line is being written.
    std::recursive_mutex mutex;
    LogLevel minimumLevel = LogLevel::Info;
    std::FILE* file = nullptr;
    std::vector<SinkEntry> sinks;
    int nextSinkId = 1;
};

// Never destroyed, so that objects torn down at exit can still log.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

// Depth of sink calls on this thread; lines logged from inside a sink are not fed back to sinks.
thread_local int sinkDepth = 0;

// Counting by scope restores the depth even when a sink throws.
struct SinkDepthGuard {
    SinkDepthGuard() { ++sinkDepth; }
    ~SinkDepthGuard() { --sinkDepth; }
    SinkDepthGuard(const SinkDepthGuard&) = delete;
    SinkDepthGuard& operator=(const SinkDepthGuard&) = delete;
};

bool IsRegistered(const LogState& state, int sinkId) {
    return std::any_of(state.sinks.begin(), state.sinks.end(),
                       [sinkId](const SinkEntry& entry) { return entry.id == sinkId; });
}

// Local wall-clock time with milliseconds, e.g. "2024-05-01 12:34:56.789".
std::string FileTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(milliseconds));
    return text;
}

// Opens path for appending, refusing a link, a folder, a pipe or a device: the log goes to a
// plain file there or nowhere. Null with the reason in error.
std::FILE* OpenAppendOnlyRegular(const std::filesystem::path& path, std::string& error) {
    // O_NOFOLLOW makes a link at the end of the path fail with ELOOP. O_NONBLOCK keeps open from
    // waiting on a pipe without a reader; the fcntl below clears it once the file is known to be
    // plain.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno == ELOOP ? "it is a link" : std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    // Asked of the open descriptor rather than the path, so the file checked is the one written
    // to.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "it is not a plain file";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    // On success the stream owns fd and fclose closes both; on failure fd must still be closed
    // here.
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        error = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

void CloseLogFile(LogState& state) {
    if (state.file) std::fclose(state.file);
    state.file = nullptr;
}

} // namespace

std::string EscapeLogText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // C1 controls arrive as UTF-8 C2 80..C2 9F; some terminals obey them like ESC sequences.
        const bool c1 = byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0 &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80;
        // Bytes from 0x80 up that do not start a C1 pair pass unchanged, which keeps ordinary
        // UTF-8 text intact.
        if (byte >= 0x20 && byte != 0x7f && !c1) {
            out += static_cast<char>(byte);
            continue;
        }
        switch (byte) {
        // continue belongs to the for loop, so these three skip the hex form below.
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        const unsigned value = c1 ? static_cast<unsigned char>(text[++i]) : byte;
        out += c1 ? "\\u00" : "\\x";
        out += kHex[value >> 4];
        out += kHex[value & 15];
    }
    return out;
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "unknown";
}

void Log::Write(LogLevel level, std::string_view message) {
    std::string line;
    // The longest frame, "[warning] " and the newline, takes 11 bytes; escapes can still make the
    // line grow.
    line.reserve(message.size() + 12);
    line.append("[").append(LogLevelName(level)).append("] ").append(EscapeLogText(message)).append("\n");

    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (level >= state.minimumLevel) {
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (state.file) {
        const std::string stamp = FileTimestamp() + ' ';
        std::fwrite(stamp.data(), 1, stamp.size(), state.file);
        std::fwrite(line.data(), 1, line.size(), state.file);
        // Flushed line by line, so that a crash does not lose lines held in stdio's buffer.
        std::fflush(state.file);
    }
    if (sinkDepth > 0) return;

    SinkDepthGuard guard;
    const std::vector<SinkEntry> sinks = state.sinks; // a sink may add or remove sinks
    for (const SinkEntry& entry : sinks) {
        // The copied list may be out of date: a sink removed by an earlier one is skipped, and one
        // added during this round first hears a later line.
        if (IsRegistered(state, entry.id)) (*entry.sink)(level, message);
    }
}

void Log::SetMinimumLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.minimumLevel = level;
}

bool Log::OpenFile(const std::filesystem::path& path) {
    std::string error;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        CloseLogFile(state);
        state.file = OpenAppendOnlyRegular(path, error);
        if (state.file) return true;
    }
    // The old file was closed before the new one was tried, so state.file is null and this warning
    // goes to stderr and the sinks.
    Warning("cannot open log file " + path.string() + " (" + error + "); logging to stderr only");
    return false;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    CloseLogFile(state);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nextSinkId++;
    state.sinks.push_back({id, std::make_shared<const Sink>(std::move(sink))});
    return id;
}

void Log::RemoveSink(int sinkId) {
    LogState& state = State();
    // Waits for a Write under way on another thread, its sink calls included. An id that is not
    // registered erases nothing.
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [sinkId](const SinkEntry& entry) { return entry.id == sinkId; });
}

ScopedLogCapture::ScopedLogCapture()
    : sinkId_(Log::AddSink([this](LogLevel level, std::string_view message) {
          std::lock_guard lock(mutex_);
          lines_.emplace_back(level, std::string(message));
      })) {}

// Unregisters before the members are destroyed, as the sink holds this and writes to lines_.
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sinkId_); }

bool ScopedLogCapture::Contains(LogLevel level, std::string_view substring) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const auto& line) {
        return line.first == level && line.second.find(substring) != std::string::npos;
    });
}

int ScopedLogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [level](const auto& line) { return line.first == level; }));
}

} // namespace Engine
