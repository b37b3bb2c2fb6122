/*
 * Lets a script raise events on the game's event bus, and records raised events as JSON lines. The
 * command handler checks the word count, then RaiseEvent finds the bus, turns the words into a
 * typed payload and triggers it; a refusal travels back as text in error. StartEventTrace stores
 * an open stream and installs a hook that writes through it, and StopEventTrace undoes both. The
 * stream is shared static state, so one trace runs at a time.
 */
#include "app/GameScriptCommands.h"

#include "engine/automation/ScriptCommands.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Json.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"

#include <fstream>
#include <memory>

namespace Hexvale {
namespace {

using CorvoStudio::Frame::_02_Manager::EventManager;
using Words = std::vector<std::string>;

// Raises the event with the payload the words give; error set when it cannot.
void RaiseEvent(const Words& words, std::string& error) {
    EventManager* events = EventManager::Instance();
    if (!events) {
        error = "the event bus is not running";
        return;
    }
    // The command handler refuses a line of fewer than two words, so words[1] exists here.
    const std::string& name = words[1];
    if (!events->HasEvent(name)) {
        error = "no part of the game listens to an event \"" + name + "\"";
        return;
    }
    // Holds only the bus's answer: a value that does not parse sets error, triggers nothing and
    // leaves this true.
    bool fits = true;
    if (words.size() == 2) {
        fits = events->EventTrigger(name);
    } else if (words.size() != 4) {
        // A kind without a value ("event NAME int") makes three words and ends here, as does a
        // fifth word.
        error = "expects a name and optionally a payload kind and value";
        return;
    } else if (const std::string& kind = words[2], &value = words[3]; kind == "int") {
        int number = 0;
        if (!Engine::ParseScriptInt(value, number)) error = "\"" + value + "\" is not a whole number";
        else fits = events->EventTrigger<int>(name, number);
    } else if (kind == "float") {
        float number = 0.0f;
        if (!Engine::ParseScriptFloat(value, number)) error = "\"" + value + "\" is not a number";
        else fits = events->EventTrigger<float>(name, number);
    } else if (kind == "bool") {
        if (value != "true" && value != "false") error = "a bool is true or false";
        else fits = events->EventTrigger<bool>(name, value == "true");
    } else if (kind == "string") {
        fits = events->EventTrigger<std::string>(name, value);
    } else {
        error = "unknown payload kind \"" + kind + "\" (int, bool, float or string)";
    }
    if (error.empty() && !fits) error = "event \"" + name + "\" carries another payload type";
}

// The trace's stream, null while no trace runs.
std::unique_ptr<std::ofstream>& TraceFile() {
    static std::unique_ptr<std::ofstream> file;
    return file;
}

} // namespace

void RegisterGameScriptCommands(Engine::ScriptRunner& runner) {
    runner.Register("event", "event NAME [int|bool|float|string VALUE]", [](const Words& words, std::string& error) {
        if (words.size() < 2) error = "expects an event name";
        else RaiseEvent(words, error);
        return Engine::ScriptRunner::FrameTask{};
    });
}

bool StartEventTrace(const std::filesystem::path& file) {
    auto out = std::make_unique<std::ofstream>(file);
    if (!*out) {
        Engine::Log::Error("cannot write the event trace to " + file.string());
        return false;
    }
    // Stored before the hook is set, because the hook dereferences it without a check. A second
    // start replaces the stream, which closes the earlier file.
    TraceFile() = std::move(out);
    EventManager::SetTraceHook([](std::string_view name, const Engine::Json& payload) {
        // Keys in this order; "event" repeats the name for readers of the first format.
        Engine::Json line;
        line["frame"] = Engine::Time::frameCount();
        line["time"] = Engine::Time::time();
        line["name"] = std::string(name);
        line["payload"] = payload;
        line["event"] = std::string(name);
        *TraceFile() << line.dump(-1, ' ', false, Engine::Json::error_handler_t::replace) << '\n';
    });
    return true;
}

bool StopEventTrace() {
    // The hook goes first, so no event can reach the stream once it is reset.
    EventManager::SetTraceHook({});
    std::unique_ptr<std::ofstream>& file = TraceFile();
    // No trace counts as success, so Finish and the later teardown can both call this.
    if (!file) return true;
    // A stream that failed on an earlier line stays failed, so this one test covers the whole
    // trace.
    const bool written = static_cast<bool>(file->flush());
    file.reset();
    return written;
}

} // namespace Hexvale
