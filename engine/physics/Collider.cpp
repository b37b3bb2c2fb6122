#include "engine/physics/Collider.h"

#include "engine/physics/ColliderRegistry.h"

namespace Engine {

// A collider freed without its OnDisable (its scene torn down) still leaves physics.
Collider::~Collider() {
    ColliderRegistry::Remove(this);
}

void Collider::OnEnable() {
    ColliderRegistry::Show(this);
}

void Collider::OnDisable() {
    ColliderRegistry::Hide(this);
}

void Collider::MarkShapeChanged() {
    ColliderRegistry::MarkChanged(this);
}

} // namespace Engine
