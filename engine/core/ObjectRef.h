#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Engine {

class Object;

// Generational slot table behind every weak reference: a slot's generation moves on
// when its object dies, so old handles read as empty ("a missing object").
class ObjectRegistry {
public:
    struct Handle {
        uint32_t index = 0;
        uint32_t generation = 0; // 0 never names a live object
        bool operator==(const Handle&) const = default;
    };

    static Handle Register(Object* object);
    static void Unregister(Handle handle);
    static Object* Resolve(Handle handle) {
        auto& slots = Slots();
        if (handle.generation == 0 || handle.index >= slots.size()) return nullptr;
        const Slot& slot = slots[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeSlots();
};

// A weak handle to an Object (or a subclass). Reads as null once the object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object);
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.GetHandle()) {}

    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(handle_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* object) const { return Get() == object; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    ObjectRegistry::Handle GetHandle() const { return handle_; }

private:
    ObjectRegistry::Handle handle_;
};

} // namespace Engine
