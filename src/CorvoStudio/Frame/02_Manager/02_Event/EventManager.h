#pragma once
#include "engine/reflect/ReadableJson.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventAction.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <type_traits>
#include <unordered_map>

namespace CorvoStudio::Frame::_02_Manager {

// Where a listener stands among the others of its event: First before Normal before Last,
// and in subscription order within each. For a listener that must read what a later one
// changes (the controllers read the preview on confirm before the spawner destroys it).
enum class ListenerOrder : int { First = -1, Normal = 0, Last = 1 };

// The message bus. Handlers subscribe under an event name; raising the name calls them at
// once, in listener order (see ListenerOrder; subscription order by default), with no payload
// or with one payload value. An event's payload
// type is fixed by its first subscription, compared exactly (a base type is not its derived
// type). Delivery works on a copy of the handler list taken when it starts, so handlers may
// subscribe, unsubscribe and raise events (delivered depth first) while it runs.
//
// Every operation returns false when the call's payload type is not the event's: that is a
// programming error, written to the log as an error; nothing changes and no handler runs.
// Otherwise it returns true, also when there was nothing to do. An exception thrown by a
// handler skips the handlers after it in that delivery and passes unchanged to the raiser.
class EventManager final : public ManagerBase<EventManager> {
public:
    static constexpr std::string_view kTypeName = "EventManager";

    // Appends the handler; an event without an entry gets one of the handler's payload type.
    template <class... Args> bool AddListener(std::string_view eventName, _01_Base::Handler<Args...> handler);
    // The same, in the given place among the event's listeners; returns an id for RemoveListenerId,
    // 0 when the payload type is not the event's.
    template <class... Args>
    int AddListener(std::string_view eventName, _01_Base::Handler<Args...> handler, ListenerOrder order);
    // Takes out exactly the listener that AddListener gave this id, if it is still there.
    void RemoveListenerId(std::string_view eventName, int id);
    // Takes out the last equal handler, if any. The entry stays, even when left empty.
    template <class... Args>
    bool RemoveListener(std::string_view eventName, const _01_Base::Handler<Args...>& handler);
    // Empties the event's list; the entry and its payload type stay. RemoveAllListener<int>(name)
    // for an event that carries an int.
    template <class... Args> bool RemoveAllListener(std::string_view eventName);
    // True once anything has listened to the event (its entry stays when the listeners go).
    bool HasEvent(std::string_view eventName) const { return FindEntry(eventName) != nullptr; }
    // Forgets every event, so every name is free for any payload type.
    void ClearEventListener();
    // Calls the event's handlers: EventTrigger(name), or EventTrigger<int>(name, 36). The
    // payload type is always named, so a literal cannot pick the wrong one.
    template <class... Args>
    bool EventTrigger(std::string_view eventName, const std::type_identity_t<Args>&... params);

    // Sees every event raised with a fitting payload, listeners or not: its name and its
    // payload in readable JSON (Engine::ReadableJson; null when none). For traces and tools;
    // empty to stop.
    using TraceHook = std::function<void(std::string_view eventName, const Engine::Json& payload)>;
    static void SetTraceHook(TraceHook hook) { traceHook_ = std::move(hook); }

private:
    static inline TraceHook traceHook_;

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    template <class... Args> struct Lookup {
        bool matches = true;
        std::shared_ptr<EventAction<Args...>> entry; // empty when the name has no entry
    };

    template <class... Args>
    Lookup<Args...> Find(std::string_view eventName, std::string_view operation) const;
    std::shared_ptr<IEventAction> FindEntry(std::string_view eventName) const;
    static void ReportMismatch(std::string_view eventName, std::string_view operation,
                               const std::type_info& eventType, const std::type_info& callType);
    static void ReportDropped(std::string_view eventName, size_t count);

    // Shared, so that a delivery keeps its entry alive even if a handler clears the bus.
    std::unordered_map<std::string, std::shared_ptr<IEventAction>, NameHash, std::equal_to<>> eventDict;
};

template <class... Args>
auto EventManager::Find(std::string_view eventName, std::string_view operation) const -> Lookup<Args...> {
    std::shared_ptr<IEventAction> entry = FindEntry(eventName);
    if (!entry) return {};
    if (entry->PayloadType() != PayloadTypeOf<Args...>()) {
        ReportMismatch(eventName, operation, entry->PayloadType(), PayloadTypeOf<Args...>());
        return {false, nullptr};
    }
    return {true, std::static_pointer_cast<EventAction<Args...>>(entry)};
}

template <class... Args>
bool EventManager::AddListener(std::string_view eventName, _01_Base::Handler<Args...> handler) {
    return AddListener(eventName, std::move(handler), ListenerOrder::Normal) != 0;
}

template <class... Args>
int EventManager::AddListener(std::string_view eventName, _01_Base::Handler<Args...> handler, ListenerOrder order) {
    Lookup<Args...> found = Find<Args...>(eventName, "AddListener");
    if (!found.matches) return 0;
    if (!found.entry) {
        found.entry = std::make_shared<EventAction<Args...>>();
        eventDict.emplace(std::string(eventName), found.entry);
    }
    return found.entry->action.Add(std::move(handler), static_cast<int>(order));
}

template <class... Args>
bool EventManager::RemoveListener(std::string_view eventName, const _01_Base::Handler<Args...>& handler) {
    Lookup<Args...> found = Find<Args...>(eventName, "RemoveListener");
    if (found.entry) found.entry->action.Remove(handler);
    return found.matches;
}

template <class... Args> bool EventManager::RemoveAllListener(std::string_view eventName) {
    static_assert(sizeof...(Args) <= 1, "an event carries at most one payload");
    Lookup<Args...> found = Find<Args...>(eventName, "RemoveAllListener");
    if (found.entry) found.entry->action.Clear();
    return found.matches;
}

template <class... Args>
bool EventManager::EventTrigger(std::string_view eventName, const std::type_identity_t<Args>&... params) {
    static_assert(sizeof...(Args) <= 1, "an event carries at most one payload");
    Lookup<Args...> found = Find<Args...>(eventName, "EventTrigger");
    if (found.matches && traceHook_) {
        if constexpr (sizeof...(Args) == 0) traceHook_(eventName, Engine::Json(nullptr));
        else traceHook_(eventName, Engine::ReadableJson(params...));
    }
    if (!found.entry) return found.matches;
    if (size_t dropped = found.entry->action.DropDead()) ReportDropped(eventName, dropped);
    // A copy, so the payload outlives whatever the handlers do to the raiser's value.
    const std::tuple<Args...> payload{params...};
    std::apply([&](const Args&... values) { found.entry->action.Invoke(values...); }, payload);
    return true;
}

} // namespace CorvoStudio::Frame::_02_Manager
