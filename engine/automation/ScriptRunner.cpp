#include "engine/automation/ScriptRunner.h"

#include <fstream>
#include <sstream>

namespace Engine {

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

std::filesystem::path ScriptRunner::OutputPath(const std::string& name) const {
    std::filesystem::path path(name);
    if (path.is_relative() && !outputFolder_.empty()) path = outputFolder_ / path;
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    return path;
}

void ScriptRunner::Register(std::string name, std::string usage, Command command) {
    commands_[std::move(name)] = Entry{std::move(usage), std::move(command)};
}

bool ScriptRunner::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read script " + file.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    LoadText(text.str());
    return true;
}

void ScriptRunner::LoadText(const std::string& text) {
    lines_.clear();
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
    next_ = 0;
    active_ = nullptr;
    failure_.clear();
    quit_ = false;
}

bool ScriptRunner::BeforeFrame() {
    for (;;) {
        if (!failure_.empty()) return false;
        if (active_) {
            if (active_()) return true;
            active_ = nullptr;
        }
        if (quit_ || next_ >= lines_.size()) return false;
        const size_t lineNumber = ++next_;
        std::string line = lines_[lineNumber - 1];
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
        active_ = std::move(task);
    }
}

} // namespace Engine
