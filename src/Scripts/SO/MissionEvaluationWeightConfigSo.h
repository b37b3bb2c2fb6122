/*
 * Holds tuning values for mission difficulty as plain reflected data, with no logic of its own.
 */
#pragma once
#include "engine/assets/Asset.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/vec2.hpp>
#include <string_view>

// Difficulty weights by rewarded videos watched. Held by the mission controller; nothing in
// the mission logic reads them.
class MissionEvaluationWeightConfigSo final : public Engine::Asset {
public:
    static constexpr std::string_view kTypeName = "MissionEvaluationWeightConfigSo";

    // Each value has a zero initializer, so a field that loading leaves unset holds 0 rather than
    // an indeterminate number.
    glm::ivec2 AdsNumForHighDifficulty{0, 0};
    glm::ivec2 AdsNumForMidDifficulty{0, 0};
    glm::ivec2 AdsNumForLowDifficulty{0, 0};
    float percentForHighDifficulty = 0.0f;
    float percentForMidDifficulty = 0.0f;
    float percentForLowDifficulty = 0.0f;
    int relaxTileNums = 0;
    int adsNumForDebug = 0;

    // Registers all eight fields, each under its member name. A field added above needs its own
    // entry here, or the reflection will not know it.
    static void Reflect(Engine::TypeBuilder<MissionEvaluationWeightConfigSo>& type) {
        using W = MissionEvaluationWeightConfigSo;
        type.Field("AdsNumForHighDifficulty", &W::AdsNumForHighDifficulty)
            .Field("AdsNumForMidDifficulty", &W::AdsNumForMidDifficulty)
            .Field("AdsNumForLowDifficulty", &W::AdsNumForLowDifficulty)
            .Field("percentForHighDifficulty", &W::percentForHighDifficulty)
            .Field("percentForMidDifficulty", &W::percentForMidDifficulty)
            .Field("percentForLowDifficulty", &W::percentForLowDifficulty)
            .Field("relaxTileNums", &W::relaxTileNums)
            .Field("adsNumForDebug", &W::adsNumForDebug);
    }
};
