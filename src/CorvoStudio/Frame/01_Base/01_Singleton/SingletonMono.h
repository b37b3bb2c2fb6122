#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace CorvoStudio::Frame::_01_Base {

// A scene component of which one is published: the first one created wins; later ones stay
// alive but unpublished.
template <class T> class SingletonMono : public Engine::Behaviour {
public:
    // The first component created; empty before that or once it is destroyed.
    static T* Instance() { return instance_.Get(); }

    // When the component is created: publishes it unless another is published. Overrides
    // call it first.
    void Awake() override {
        if (!instance_) instance_ = Engine::Ref<T>(static_cast<T*>(this));
    }

protected:
    SingletonMono() = default;

private:
    static inline Engine::Ref<T> instance_;
};

} // namespace CorvoStudio::Frame::_01_Base
