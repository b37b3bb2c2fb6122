#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <string_view>
#include <vector>

// One branch of a river tile's water: where it meets the tile's other branches, and its
// waypoints in sailing order.
struct RiverWayJunction {
    static constexpr std::string_view kTypeName = "RiverWayJunction";
    Engine::Ref<Engine::GameObject> JuctionPoint;
    std::vector<Engine::Ref<Engine::GameObject>> PathObjList;

    static void Reflect(Engine::TypeBuilder<RiverWayJunction>& type) {
        type.Field("JuctionPoint", &RiverWayJunction::JuctionPoint)
            .Field("PathObjList", &RiverWayJunction::PathObjList);
    }
};

// On every river tile: the branches of its water. A boat starts on the first waypoint of the
// first branch.
class RiverWay final : public Engine::Component {
public:
    static constexpr std::string_view kTypeName = "RiverWay";
    std::vector<RiverWayJunction> RiverWayJunctions;

    // The boat's starting waypoint; null when the tile has no branch or the branch no waypoint.
    Engine::GameObject* StartPoint() const;

    static void Reflect(Engine::TypeBuilder<RiverWay>& type) {
        type.Field("RiverWayJunctions", &RiverWay::RiverWayJunctions);
    }
};
