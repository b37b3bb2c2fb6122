#pragma once
#include "engine/core/Component.h"
#include "engine/physics/WorldShape.h"

#include <cstdint>

namespace Engine {

// A shape that physics queries can find. It takes part while it is enabled on an object
// active in a live scene, on its object's layer, wherever its transform stands at the
// moment of the query.
class Collider : public Component {
public:
    ~Collider() override;

    // The shape through the current transform.
    virtual WorldShape ComputeWorldShape() const = 0;

    // When the collider becomes enabled and active: physics starts seeing it.
    void OnEnable() override;
    // When it stops being enabled and active: physics stops seeing it (it stays filed).
    void OnDisable() override;

protected:
    // Subclasses call this whenever a value that shapes the collider changes.
    void MarkShapeChanged();

private:
    friend class ColliderRegistry;
    static constexpr uint32_t kUnregistered = UINT32_MAX;
    uint32_t registrySlot_ = kUnregistered;
};

} // namespace Engine
