#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>

namespace Engine {

namespace {

struct SinkEntry {
    int id;
    std::shared_ptr<const Log::Sink> sink;
};

struct LogState {
    // Recursive: a sink may log, or add and remove sinks, while a line is being written.
    std::recursive_mutex mutex;
    LogLevel minimumLevel = LogLevel::Info;
    std::ofstream file;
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

} // namespace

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
    line.reserve(message.size() + 12);
    line.append("[").append(LogLevelName(level)).append("] ").append(message).append("\n");

    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (level >= state.minimumLevel) {
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (state.file.is_open()) {
        state.file << FileTimestamp() << ' ' << line;
        state.file.flush();
    }
    if (sinkDepth > 0) return;

    SinkDepthGuard guard;
    const std::vector<SinkEntry> sinks = state.sinks; // a sink may add or remove sinks
    for (const SinkEntry& entry : sinks) {
        if (IsRegistered(state, entry.id)) (*entry.sink)(level, message);
    }
}

void Log::SetMinimumLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.minimumLevel = level;
}

void Log::OpenFile(const std::filesystem::path& path) {
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        state.file.close();
        state.file.clear();
        state.file.open(path, std::ios::out | std::ios::app);
        if (state.file.is_open()) return;
    }
    Warning("cannot open log file " + path.string() + "; logging to stderr only");
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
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
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [sinkId](const SinkEntry& entry) { return entry.id == sinkId; });
}

ScopedLogCapture::ScopedLogCapture()
    : sinkId_(Log::AddSink([this](LogLevel level, std::string_view message) {
          std::lock_guard lock(mutex_);
          lines_.emplace_back(level, std::string(message));
      })) {}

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
