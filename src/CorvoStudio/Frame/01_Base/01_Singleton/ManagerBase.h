#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace CorvoStudio::Frame::_02_Manager {

// Framework managers: components of the game root's object, initialised by GameRoot in
// component order. ManagerBase<> is the untyped base GameRoot collects; ManagerBase<T> also
// publishes the manager as T::Instance().
template <class T = void> class ManagerBase;

template <> class ManagerBase<void> : public Engine::Behaviour {
public:
    // When GameRoot is created and initialises the framework managers.
    virtual void Init() {}

protected:
    ManagerBase() = default;
};

template <class T> class ManagerBase : public ManagerBase<void> {
public:
    // The manager published by the last Init(); empty before any Init() or once that
    // manager is destroyed.
    static T* Instance() { return instance_.Get(); }

    // Publishes this manager, replacing any earlier one. Overrides call it first.
    void Init() override { instance_ = Engine::Ref<T>(static_cast<T*>(this)); }

protected:
    ManagerBase() = default;

private:
    static inline Engine::Ref<T> instance_;
};

} // namespace CorvoStudio::Frame::_02_Manager
