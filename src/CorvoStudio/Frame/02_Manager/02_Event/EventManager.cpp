/*
 * Holds the parts of the bus that need no payload type: lookup by name, removal by id, clearing
 * and log lines. The header's templates reach their entry through FindEntry and compare payload
 * types before casting it. A mismatch ends in ReportMismatch, while EventTrigger reports dropped
 * handlers before it delivers.
 */
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <cxxabi.h>

namespace CorvoStudio::Frame::_02_Manager {

namespace {

// "int", "UIArgs" or "no payload", for log lines.
std::string PayloadName(const std::type_info& type) {
    if (type == typeid(void)) return "no payload";
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangled name is a malloc buffer, already copied into name; free accepts the null left
    // by a failure.
    std::free(demangled);
    return name;
}

} // namespace

void EventManager::ClearEventListener() {
    // A delivery under way shares ownership of its entry, so its remaining handlers still run.
    eventDict.clear();
}

void EventManager::RemoveListenerId(std::string_view eventName, int id) {
    // The virtual RemoveId spares the caller the payload type; an unknown name or id changes
    // nothing.
    if (std::shared_ptr<IEventAction> entry = FindEntry(eventName)) entry->RemoveId(id);
}

std::shared_ptr<IEventAction> EventManager::FindEntry(std::string_view eventName) const {
    auto found = eventDict.find(eventName);
    return found == eventDict.end() ? nullptr : found->second;
}

void EventManager::ReportMismatch(std::string_view eventName, std::string_view operation,
                                  const std::type_info& eventType, const std::type_info& callType) {
    Engine::Log::Error("CorvoFramework: " + std::string(operation) + " on event \"" + std::string(eventName) +
                       "\" with " + PayloadName(callType) + ", but the event carries " +
                       PayloadName(eventType) + "; nothing changed");
}

void EventManager::ReportDropped(std::string_view eventName, size_t count) {
    Engine::Log::Warning("CorvoFramework: event \"" + std::string(eventName) + "\" dropped " +
                         std::to_string(count) +
                         " handler(s) whose object was destroyed without unsubscribing");
}

} // namespace CorvoStudio::Frame::_02_Manager
