#pragma once
#include "engine/core/ObjectRef.h"

#include <string>

namespace Engine {

// Base of everything a weak Ref can point to: GameObjects, components and assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectRegistry::Handle GetHandle() const { return handle_; }
    // Unique for the process; stable for the object's life.
    uint64_t GetInstanceId() const { return instanceId_; }

    // Marks the object for destruction at the end of the frame.
    static void Destroy(Object* object);
    // Destroys the object now, children and components included.
    static void DestroyImmediate(Object* object);
    template <class T>
    static void Destroy(const Ref<T>& ref) { Destroy(static_cast<Object*>(ref.Get())); }

    bool IsDestroyScheduled() const { return destroyScheduled_; }

protected:
    friend class World;
    // Called by Destroy/DestroyImmediate; each kind of object knows how to take itself apart.
    virtual void DestroyNow() = 0;

private:
    ObjectRegistry::Handle handle_;
    uint64_t instanceId_;
    bool destroyScheduled_ = false;
};

template <class T>
Ref<T>::Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->GetHandle() : ObjectRegistry::Handle{}) {}

// Casts a handle down to a subclass; empty when the object is of another type.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& ref) {
    return Ref<To>(dynamic_cast<To*>(ref.Get()));
}

} // namespace Engine
