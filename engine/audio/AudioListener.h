#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace Engine {

// Where the player hears from. 3D sources are placed relative to the enabled listener
// most recently enabled; with none, relative to the world origin facing +z.
class AudioListener final : public Component {
public:
    // Null when no listener is enabled.
    static AudioListener* Current() { return current_.Get(); }

    // When the listener becomes enabled and active: it becomes the current one.
    void OnEnable() override { current_ = this; }
    // When it stops being enabled and active: the world origin takes over.
    void OnDisable() override {
        if (current_ == this) current_ = nullptr;
    }

private:
    static inline Ref<AudioListener> current_;
};

} // namespace Engine
