/*
 * Keeps a component's enabled flag and type name, and passes enabling changes and destruction on
 * to World.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag already holds its new value here, so isActiveAndEnabled() answers for the new
    // state.
    World::NotifyEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->IsLive(); }

void Component::SetTypeName(std::string_view typeName) {
    typeNameData_ = typeName.data();
    typeNameLength_ = static_cast<uint32_t>(typeName.size());
}

void Component::DestroyNow() { World::DestroyComponentNow(this); }

} // namespace Engine
