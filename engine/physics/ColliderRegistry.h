#pragma once
#include "engine/physics/SpatialHash.h"
#include "engine/physics/WorldShape.h"

#include <cstdint>

namespace Engine {

class Collider;

// Every collider physics can see, with its world shape as of the last Sync, filed in a
// spatial hash by slot with its layer beside it. A collider joins when first enabled; when
// disabled it stays filed, hidden (layer bits 0), so switching it on again costs no refiling.
// It leaves when destroyed. Transforms report their moves and layer changes through move
// tracking.
class ColliderRegistry {
public:
    struct Record {
        Collider* collider = nullptr; // null while the slot is free
        uint64_t instanceId = 0;      // the collider's, kept here to order results without reading it
        WorldShape shape;
        bool active = false; // enabled and active: queries see it
        bool changed = false;
    };

    // The collider became enabled and active: files it, or shows it where it is filed.
    static void Show(Collider* collider);
    // It stopped being enabled and active: queries no longer see it.
    static void Hide(Collider* collider);
    static void Remove(Collider* collider);
    // The collider's shape values changed; its record is refreshed on the next Sync.
    static void MarkChanged(Collider* collider);

    // Brings the shape and cells of every moved or changed collider up to date. Every
    // query calls it first, so queries see transforms as they stand.
    static void Sync();

    static const Record& At(uint32_t slot);
    static SpatialHash& Hash();

    // Grid cell edge: a few hex tiles (1 unit apart) to a cell.
    static constexpr float kCellSizeUnits = 2.0f;
};

} // namespace Engine
