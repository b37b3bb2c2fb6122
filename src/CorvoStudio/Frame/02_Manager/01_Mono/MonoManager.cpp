/*
 * Runs three handler lists from the engine's frame hooks, all through Run, which drops dead
 * handlers, calls the rest and keeps their exceptions from reaching the engine.
 */
#include "src/CorvoStudio/Frame/02_Manager/01_Mono/MonoManager.h"

#include "engine/core/Log.h"

#include <exception>
#include <string>

namespace CorvoStudio::Frame::_02_Manager {

// Clear also marks the entries as removed, so a handler that calls this ends the run in progress
// too.
void MonoManager::RemoveAllUpdateListener() {
    updateEvent.Clear();
    lateUpdateEvent.Clear();
    fixedUpdateEvent.Clear();
}

void MonoManager::Update() {
    Run(updateEvent, "updateEvent");
}

void MonoManager::LateUpdate() {
    Run(lateUpdateEvent, "lateUpdateEvent");
}

void MonoManager::FixedUpdate() {
    Run(fixedUpdateEvent, "fixedUpdateEvent");
}

void MonoManager::Run(_01_Base::HandlerList<>& list, std::string_view listName) {
    const std::string_view name = listName;
    // The call below skips dead handlers silently; dropping them first gets each one logged, and
    // only once.
    if (size_t dropped = list.DropDead())
        Engine::Log::Warning("CorvoFramework: MonoManager dropped " + std::to_string(dropped) + " " + std::string(name) +
                             " handler(s) whose object was destroyed without removing them");
    // The try block surrounds the whole list, so one throw costs the remaining handlers their
    // turn.
    try {
        list.InvokeSkippingRemoved();
    } catch (const std::exception& error) {
        Engine::Log::Error("CorvoFramework: a " + std::string(name) +
                           " handler failed, the rest of this run is skipped: " + error.what());
    } catch (...) {
        Engine::Log::Error("CorvoFramework: a " + std::string(name) + " handler failed, the rest of this run is skipped");
    }
}

} // namespace CorvoStudio::Frame::_02_Manager
