#pragma once
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/Scripts/HexTile.h"

#include <vector>

// Every tile template, by category and by side terrain. Only allHexPrefabList is read while
// playing: the board restore finds a saved tile's template there by HexId.
class HexClassificationConfigSo : public Engine::Asset {
public:
    static constexpr std::string_view kTypeName = "HexClassificationConfigSo";

    std::vector<Engine::Ref<Engine::GameObject>> HexBaseList;
    std::vector<Engine::Ref<Engine::GameObject>> HexRiverList;
    std::vector<Engine::Ref<Engine::GameObject>> HexRailWayList;
    std::vector<Engine::Ref<Engine::GameObject>> HexSideHouseList;
    std::vector<Engine::Ref<Engine::GameObject>> HexSideRiverList;
    std::vector<Engine::Ref<Engine::GameObject>> HexSideRailWayList;
    std::vector<Engine::Ref<Engine::GameObject>> HexSideTreeList;
    std::vector<Engine::Ref<Engine::GameObject>> HexSideFarmList;
    std::vector<Engine::Ref<HexTile>> allHexPrefabList;

    // The template of a design, or null.
    HexTile* FindTemplate(const Engine::Guid& hexId) const;

    static void Reflect(Engine::TypeBuilder<HexClassificationConfigSo>& type) {
        using C = HexClassificationConfigSo;
        type.Field("HexBaseList", &C::HexBaseList)
            .Field("HexRiverList", &C::HexRiverList)
            .Field("HexRailWayList", &C::HexRailWayList)
            .Field("HexSideHouseList", &C::HexSideHouseList)
            .Field("HexSideRiverList", &C::HexSideRiverList)
            .Field("HexSideRailWayList", &C::HexSideRailWayList)
            .Field("HexSideTreeList", &C::HexSideTreeList)
            .Field("HexSideFarmList", &C::HexSideFarmList)
            .Field("allHexPrefabList", &C::allHexPrefabList);
    }
};
