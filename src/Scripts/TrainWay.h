#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <string_view>

// On every railway tile: the waypoint where a train starts.
class TrainWay final : public Engine::Component {
public:
    static constexpr std::string_view kTypeName = "TrainWay";
    Engine::Ref<Engine::GameObject> startPoint;

    static void Reflect(Engine::TypeBuilder<TrainWay>& type) {
        type.Field("startPoint", &TrainWay::startPoint);
    }
};
