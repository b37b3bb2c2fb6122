#pragma once
#include "engine/core/ObjectMemory.h"
#include "engine/core/ObjectRef.h"

#include <cstddef>
#include <new>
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

    // Every object lives in ObjectMemory: its exact size, no allocator header. Deleting through
    // the virtual destructor hands back the size of the object's own type.
    static void* operator new(size_t bytes) { return ObjectMemory::Allocate(bytes); }
    static void operator delete(void* block, size_t bytes) { ObjectMemory::Release(block, bytes); }
    // A type aligned beyond 8 bytes keeps to the general allocator.
    static void* operator new(size_t bytes, std::align_val_t alignment) { return ::operator new(bytes, alignment); }
    static void operator delete(void* block, size_t, std::align_val_t alignment) { ::operator delete(block, alignment); }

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
