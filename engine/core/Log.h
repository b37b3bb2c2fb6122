#pragma once
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The text with every control character written out ("\n", "\t", "\x1b", "\u009b"), so that a
// logged value can neither start a line of its own nor send escapes to a terminal.
std::string EscapeLogText(std::string_view text);

// "debug", "info", "warning" or "error": the word inside the brackets of a log line.
std::string_view LogLevelName(LogLevel level);

// The engine's one log. Every line goes to stderr (from the minimum level up), to the log
// file when one is open (every level, with a timestamp), both with control characters escaped,
// and to every sink as it was given. Safe to call
// from any thread; a line logged from inside a sink reaches stderr and the file only.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view message)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Lines below this level are left off stderr (the file and sinks still get them). Default Info.
    static void SetMinimumLevel(LogLevel level);

    // Appends every later line to the file at path, closing any file opened before. A path that
    // is a link or anything but a plain file is refused; a file that cannot be opened is
    // reported as a warning (false) and logging carries on without it.
    static bool OpenFile(const std::filesystem::path& path);
    static void CloseFile();

    // Registers a sink called with each line, in order of registration; returns its id.
    static int AddSink(Sink sink);
    // Unregisters a sink; once this returns the sink is never called again.
    static void RemoveSink(int sinkId);
};

// Collects every line logged while it lives; tests use it to check what was reported.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    // True when a line of this level contains the substring.
    bool Contains(LogLevel level, std::string_view substring) const;
    int Count(LogLevel level) const;
    // The lines so far; read it only while no other thread is logging.
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }

private:
    // Declared before sinkId_: the sink may fire as soon as it is registered.
    mutable std::mutex mutex_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
    int sinkId_;
};

} // namespace Engine
