#pragma once
#include "engine/render/ParticleEmitter.h"
#include "src/Scripts/Entity/WaypointVehicle.h"
#include "src/Scripts/LayerSet.h"

#include <string_view>

class HexTile;

// A train that runs along railway waypoints, puffing smoke; sent by the map registry when a
// railway group completes.
class Train final : public WaypointVehicle {
public:
    static constexpr std::string_view kTypeName = "Train";
    LayerSet whatIsTrainWayPoint;
    Engine::Ref<Engine::ParticleEmitter> fx;

    // Right after the train is made: puts it on the tile's starting waypoint and starts the smoke.
    void Init(HexTile* spawnTile);

    static void Reflect(Engine::TypeBuilder<Train>& type) {
        type.Field("whatIsTrainWayPoint", &Train::whatIsTrainWayPoint)
            .Inherit<WaypointVehicle>()
            .Field("fx", &Train::fx);
    }

protected:
    Engine::LayerMask WayPointLayers() const override { return whatIsTrainWayPoint.mask; }
};
