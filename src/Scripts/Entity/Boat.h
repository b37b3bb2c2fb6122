#pragma once
#include "src/Scripts/Entity/WaypointVehicle.h"
#include "src/Scripts/LayerSet.h"

#include <string_view>

class HexTile;

// A boat that sails along river waypoints; sent by the map registry when a river group completes.
class Boat final : public WaypointVehicle {
public:
    static constexpr std::string_view kTypeName = "Boat";
    LayerSet whatIsRiverWayPoint;

    // Right after the boat is made: puts it on the first waypoint of the tile's first branch.
    void Init(HexTile* spawnTile);

    static void Reflect(Engine::TypeBuilder<Boat>& type) {
        type.Field("whatIsRiverWayPoint", &Boat::whatIsRiverWayPoint).Inherit<WaypointVehicle>();
    }

protected:
    Engine::LayerMask WayPointLayers() const override { return whatIsRiverWayPoint.mask; }
};
