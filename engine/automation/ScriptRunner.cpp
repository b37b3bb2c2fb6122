/*
 * Holds a script's lines and plays them through a table of named handlers. Load checks the file
 * and hands its text to LoadText, which resets the run; BeforeFrame is then called once per frame,
 * continuing the active task first and taking further lines only when that task is done. Handlers,
 * tasks and BeforeFrame share failure_: once it is set nothing more runs until another script is
 * loaded.
 */
#include "engine/automation/ScriptRunner.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

// Quotes may open and close inside a word, so ab"c d"e is the single word abc de, and "" gives an
// empty word. There is no escape for a quote, and an unclosed one runs to the end of the line.
// Treating \r as a space drops the end of Windows line breaks.
std::vector<std::string> SplitScriptWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is cleared before the next word
            // is collected.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

// An absolute name ignores the output folder. A folder that cannot be made is not reported here;
// the command finds out when it opens the file.
std::filesystem::path ScriptRunner::OutputPath(const std::string& name) const {
    std::filesystem::path path(name);
    if (path.is_relative() && !outputFolder_.empty()) path = outputFolder_ / path;
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    return path;
}

void ScriptRunner::Register(std::string name, std::string usage, Command command) {
    // Registering a name again replaces the earlier command, so the last registration wins.
    commands_[std::move(name)] = Entry{std::move(usage), std::move(command)};
}

namespace {

// The whole file, refusing anything but a regular file of at most maxBytes; error set when not.
// Opened without blocking, so that a pipe with no writer cannot hold the game up.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read script " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::string text;
    // The open descriptor is examined, not the path, so the file checked is the same one that is
    // read below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "script " + file.string() + " is not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = "script " + file.string() + " is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count == 0) break;
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) {
                error = "cannot read script " + file.string() + ": " + std::strerror(errno);
                break;
            }
            text.append(buffer, static_cast<std::size_t>(count));
            // The size is tested again while reading, because a file can grow after fstat or
            // report a size smaller than what it yields.
            if (text.size() > maxBytes) {
                error = "script " + file.string() + " is larger than " + std::to_string(maxBytes >> 20) + " MiB";
                break;
            }
        }
    }
    ::close(fd);
    // Any text in error counts as a failure, so callers must pass it in empty.
    if (!error.empty()) return std::nullopt;
    return text;
}

} // namespace

bool ScriptRunner::Load(const std::filesystem::path& file, std::string& error) {
    const std::optional<std::string> text = ReadRegularFile(file, kMaxScriptBytes, error);
    if (!text) return false;
    std::size_t lineNumber = 1, lineStart = 0;
    // Going one past the last character measures a final line that has no newline. All limits are
    // checked before LoadText, so a refused file leaves the script already loaded, and its
    // progress, untouched.
    for (std::size_t at = 0; at <= text->size(); ++at) {
        if (at < text->size() && (*text)[at] != '\n') continue;
        if (at - lineStart > kMaxLineBytes) {
            error = "script line " + std::to_string(lineNumber) + " is longer than " + std::to_string(kMaxLineBytes) + " bytes";
            return false;
        }
        ++lineNumber;
        lineStart = at + 1;
    }
    LoadText(*text);
    return true;
}

void ScriptRunner::LoadText(const std::string& text) {
    // Only the state of the run is reset; registered commands, the output folder and the frame
    // settings carry over to the new script.
    lines_.clear();
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
    next_ = 0;
    runningLine_ = 0;
    active_ = nullptr;
    failure_.clear();
    quit_ = false;
}

void ScriptRunner::FailRunningLine(const std::string& why) {
    // The first reason is kept, since later ones may only follow from it.
    if (failure_.empty()) failure_ = "script line " + std::to_string(runningLine_) + ": " + why;
}

// For "tap" followed by "quit", the first call feeds the press and returns true, the second feeds
// the release and returns true, and the third ends the task, runs "quit" and returns false.
bool ScriptRunner::BeforeFrame() {
    for (;;) {
        if (!failure_.empty()) return false;
        if (active_) {
            const bool needsFrame = active_();
            // A task may report failure and still return true, so the failure is tested before its
            // result.
            if (!failure_.empty()) return false;
            if (needsFrame) return true;
            active_ = nullptr;
        }
        // Reached only with no active task, so a quit request lets the current command finish its
        // frames.
        if (quit_ || next_ >= lines_.size()) return false;
        const size_t lineNumber = ++next_;
        runningLine_ = lineNumber;
        std::string line = lines_[lineNumber - 1];
        // The comment is cut before words are split, so a # inside quotes starts one too.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const std::vector<std::string> words = SplitScriptWords(line);
        if (words.empty()) continue;
        auto fail = [&](const std::string& why) {
            failure_ = "script line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        auto command = commands_.find(words[0]);
        if (command == commands_.end()) return fail("unknown command \"" + words[0] + "\"");
        std::string error;
        FrameTask task = command->second.run(words, error);
        if (!error.empty()) return fail(error + " (usage: " + command->second.usage + ")");
        if (!failure_.empty()) return false; // a well-formed line the game's state refused
        // An empty task makes the loop go straight to the next line, which is how instant commands
        // share one frame.
        active_ = std::move(task);
    }
}

} // namespace Engine
