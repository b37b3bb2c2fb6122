#pragma once
#include "engine/core/ObjectRef.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CorvoStudio::Frame::_02_Manager {

// The bus listeners a component added, taken off together: by Clear (from the hook that
// ends them, OnDisable or OnDestroy) or when the holder goes with its component. It takes
// off exactly its own entries, never an equal handler someone else added, and nothing once
// the bus itself is gone.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    Subscriptions(Subscriptions&& other) noexcept
        : bus_(std::exchange(other.bus_, {})), entries_(std::exchange(other.entries_, {})) {}
    Subscriptions& operator=(Subscriptions&& other) noexcept {
        if (this != &other) {
            Clear();
            bus_ = std::exchange(other.bus_, {});
            entries_ = std::exchange(other.entries_, {});
        }
        return *this;
    }
    ~Subscriptions() { Clear(); }

    // Listens on the current bus; false (nothing added) when there is none or the payload
    // type is not the event's.
    template <class... Args>
    bool Listen(std::string_view eventName, _01_Base::Handler<Args...> handler,
                ListenerOrder order = ListenerOrder::Normal) {
        EventManager* bus = EventManager::Instance();
        if (!bus) return false;
        if (bus_.Get() != bus) {
            Clear();
            bus_ = Engine::Ref<EventManager>(bus);
        }
        const int id = bus->AddListener(eventName, std::move(handler), order);
        if (id == 0) return false;
        entries_.push_back({std::string(eventName), id});
        return true;
    }

    void Clear() {
        if (EventManager* bus = bus_.Get())
            for (const Entry& entry : entries_) bus->RemoveListenerId(entry.eventName, entry.id);
        entries_.clear();
        bus_ = {};
    }
    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        std::string eventName;
        int id = 0;
    };
    Engine::Ref<EventManager> bus_;
    std::vector<Entry> entries_;
};

} // namespace CorvoStudio::Frame::_02_Manager
