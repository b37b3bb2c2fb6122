#include "src/Scripts/UI/BoardStore.h"

#include "engine/core/Log.h"
#include "engine/reflect/Instantiate.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/Manager/HexMapManager.h"

#include <vector>

namespace BoardStore {
namespace {

const HexTile* TemplateOf(const HexMapManager& registry, const Engine::Guid& id) {
    if (!registry.hexClassificationConfig) return nullptr;
    for (const auto& tile : registry.hexClassificationConfig->allHexPrefabList)
        if (tile && tile->HexId == id) return tile.Get();
    return nullptr;
}

void DestroyChildrenNow(Engine::Transform* parent) {
    for (int i = parent->childCount() - 1; i >= 0; --i) Engine::Object::DestroyImmediate(parent->GetChild(i)->gameObject());
}

void RestoreTiles(const std::string& mapJson, Engine::Transform* tiles) {
    HexMapManager* registry = HexMapManager::Instance();
    if (!registry) {
        Engine::Log::Error("BoardStore: no HexMapManager; the stored tiles are not restored");
        return;
    }
    registry->SetHexTilePosDict(HexMapManager::JsonStringToMapData(mapJson));
    DestroyChildrenNow(tiles);
    for (const auto& [id, placements] : registry->GetHexTilePosDict()) {
        const HexTile* design = TemplateOf(*registry, id);
        if (!design) {
            Engine::Log::Warning("BoardStore: no tile template has the id " + id.ToString() + "; its tiles are skipped");
            continue;
        }
        for (const std::string& placement : placements) {
            const auto position = HexMapManager::ParseTransform(placement, false);
            const auto rotation = HexMapManager::ParseTransform(placement, true);
            if (!position || !rotation) continue;
            Engine::GameObject* tile = Engine::Instantiate(design->gameObject(), tiles);
            tile->transform()->SetPosition(*position);
            tile->transform()->SetEulerAngles(*rotation);
        }
    }
}

void RestoreIndicators(const std::string& listJson, Engine::Transform* indicators, const Engine::GameObject* indicatorPrefab) {
    if (!indicatorPrefab) {
        Engine::Log::Error("BoardStore: no indicator template; the stored slots are not restored");
        return;
    }
    DestroyChildrenNow(indicators);
    for (const glm::vec3& position : HexMapManager::JsonStringToHexIndicator(listJson)) {
        Engine::GameObject* indicator = Engine::Instantiate(indicatorPrefab, indicators);
        indicator->transform()->SetPosition(position);
    }
}

} // namespace

void Restore(const PlayerData& record, const Parents& parents, const Engine::GameObject* indicatorPrefab) {
    if (!parents.tiles || !parents.indicators) {
        Engine::Log::Error("BoardStore: the board parents are missing; nothing is restored");
        return;
    }
    if (record.MapData.HexTilePosDict) RestoreTiles(*record.MapData.HexTilePosDict, parents.tiles);
    if (record.MapData.HexIndicatorList)
        RestoreIndicators(*record.MapData.HexIndicatorList, parents.indicators, indicatorPrefab);
}

void WriteInto(PlayerData& record, const Engine::Transform* indicators) {
    std::vector<glm::vec3> positions;
    if (indicators) {
        for (int i = 0; i < indicators->childCount(); ++i) {
            Engine::Transform* indicator = indicators->GetChild(i);
            if (!indicator->gameObject()->IsDestroyScheduled()) positions.push_back(indicator->position());
        }
    } else {
        Engine::Log::Error("BoardStore: no indicator parent; the slots are saved as none");
    }
    if (HexMapManager* registry = HexMapManager::Instance()) record.MapData.HexTilePosDict = registry->MapDataToJsonString();
    else Engine::Log::Error("BoardStore: no HexMapManager; the stored tiles stay as they were");
    record.MapData.HexIndicatorList = HexMapManager::HexIndicatorToJsonString(positions);
}

void Clear(const Parents& parents) {
    for (Engine::Transform* parent : {parents.indicators, parents.tiles}) {
        if (!parent) continue;
        for (int i = parent->childCount() - 1; i >= 0; --i) Engine::Object::Destroy(parent->GetChild(i)->gameObject());
    }
}

} // namespace BoardStore
