#pragma once
#include "engine/reflect/TypeRegistry.h"

#include <string>
#include <string_view>

// The payload of the four mission-set events: the mission's target and the name of the event
// that carries it (a listener ignores a payload that names another event).
struct InGameMissionArgs {
    static constexpr std::string_view kTypeName = "InGameMissionArgs";
    int targetValue = 0;
    std::string missionConst;

    InGameMissionArgs(int target, std::string_view eventName)
        : targetValue(target), missionConst(eventName) {}

    static void Reflect(Engine::TypeBuilder<InGameMissionArgs>& type) {
        type.Field("targetValue", &InGameMissionArgs::targetValue).Field("missionConst", &InGameMissionArgs::missionConst);
    }
};
