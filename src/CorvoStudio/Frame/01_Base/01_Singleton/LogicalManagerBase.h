#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace CorvoStudio::Frame::_02_Manager {

// Game-logic managers: components of GameRoot's logicalManger object, initialised after every
// framework manager, so their Init() may use any framework manager. LogicalManagerBase<> is
// the untyped base GameRoot collects; LogicalManagerBase<T> also publishes T::Instance().
template <class T = void> class LogicalManagerBase;

template <> class LogicalManagerBase<void> : public Engine::Behaviour {
public:
    // When GameRoot is created, after every framework manager's Init().
    virtual void Init() {}

protected:
    LogicalManagerBase() = default;
};

template <class T> class LogicalManagerBase : public LogicalManagerBase<void> {
public:
    // The manager published by the last Init(); empty before any Init() or once that
    // manager is destroyed.
    static T* Instance() { return instance_.Get(); }

    // Publishes this manager, replacing any earlier one. Overrides call it first.
    void Init() override { instance_ = Engine::Ref<T>(static_cast<T*>(this)); }

protected:
    LogicalManagerBase() = default;

private:
    static inline Engine::Ref<T> instance_;
};

} // namespace CorvoStudio::Frame::_02_Manager
