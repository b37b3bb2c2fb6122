/*
 * Moves the board between the player record's two strings, tiles and free slots, and the scene
 * objects under two parents. Restoring goes tiles first, through the map registry, because the
 * positions of the tiles really created are what the slots are rebuilt from when their own string
 * is unusable. A string that reads with problems is set aside before anything can overwrite it.
 * Writing takes the tiles from the registry but the slots from the scene, and changes only the
 * record in memory; saving it is left to the caller.
 */
#include "src/Scripts/UI/BoardStore.h"

#include "engine/core/Log.h"
#include "engine/math/Euler.h"
#include "engine/reflect/Instantiate.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/Require.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/Manager/HexMapManager.h"
#include "src/Scripts/PlayerDataManager.h"

#include <array>
#include <cmath>
#include <set>

#include <vector>

using CorvoStudio::Frame::_01_Base::Require;

namespace BoardStore {
namespace {

// Null entries in the list are skipped and the first template with the id wins. Without a
// configuration no id is found, so the restore skips every tile with a warning.
const HexTile* TemplateOf(const HexMapManager& registry, const Engine::Guid& id) {
    if (!registry.hexClassificationConfig) return nullptr;
    for (const auto& tile : registry.hexClassificationConfig->allHexPrefabList)
        if (tile && tile->HexId == id) return tile.Get();
    return nullptr;
}

// Runs from the last child down, because each immediate destruction shortens the list and would
// shift the children after it. The old objects must be gone at once, since the new ones are
// created under the same parent.
void DestroyChildrenNow(Engine::Transform* parent) {
    for (int i = parent->childCount() - 1; i >= 0; --i) Engine::Object::DestroyImmediate(parent->GetChild(i)->gameObject());
}

// Keeps a stored string that did not read in full, so that the next save loses nothing.
void SetAside(std::string_view name, const std::string& text) {
    if (PlayerDataManager* players = PlayerDataManager::Instance()) players->SetAsideMapString(name, text);
    else Engine::Log::Error("BoardStore: no PlayerDataManager; the unreadable " + std::string(name) + " is not kept");
}

// The positions of the restored tiles.
std::vector<glm::vec3> RestoreTiles(const std::string& mapJson, Engine::Transform* tiles) {
    std::vector<glm::vec3> restored;
    HexMapManager* registry = Require<HexMapManager>("BoardStore", "the stored tiles are not restored");
    if (!registry) return restored;
    HexMapStrings::Problems problems;
    // The registry takes over whatever could be read, even when there were problems, and the loops
    // below work from its dictionary rather than from the text.
    registry->SetHexTilePosDict(HexMapManager::JsonStringToMapData(mapJson, &problems));
    if (!problems.empty()) SetAside("HexTilePosDict", mapJson);
    // Room for every position before the old board goes: a large block asked for just after
    // thousands of small ones were freed makes the allocator merge them all first.
    size_t placementCount = 0;
    for (const auto& [id, placements] : registry->GetHexTilePosDict()) placementCount += placements.size();
    restored.reserve(placementCount);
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
            // A placement lacking a readable position or rotation creates no tile and is left out
            // of the returned positions, so no slots are rebuilt around it. This loop only reads
            // the registry, so the entry stays there.
            if (!position || !rotation) continue;
            // Placed before it wakes: its colliders and renderers join at their place once.
            Engine::Instantiate(design->gameObject(), *position, Engine::QuatFromEulerDegrees(*rotation), tiles);
            restored.push_back(*position);
        }
    }
    return restored;
}

// Places on a grid of kCell, so that "is something here" stays a lookup however big the board.
class PlaceSet {
public:
    // Within one cell in every direction counts as the same place.
    bool ContainsNear(const glm::vec3& p) const {
        // Rounding can part close points: x = 0.004 falls in cell 0 and x = 0.006 in cell 1.
        // Looking at all 27 cells around the point catches such pairs; points less than 0.01 apart
        // on each axis match, while 0.02 or more on one axis is too far.
        const Cell c = CellOf(p);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz)
                    if (cells_.contains({c[0] + dx, c[1] + dy, c[2] + dz})) return true;
        return false;
    }
    void Add(const glm::vec3& p) { cells_.insert(CellOf(p)); }

private:
    static constexpr double kCell = 0.01;
    using Cell = std::array<long long, 3>;
    static Cell CellOf(const glm::vec3& p) {
        return {std::llround(p.x / kCell), std::llround(p.y / kCell), std::llround(p.z / kCell)};
    }
    std::set<Cell> cells_;
};

// Every neighbour place of a tile that no tile takes, once each.
std::vector<glm::vec3> FreeSides(const std::vector<glm::vec3>& tiles, const std::vector<glm::vec3>& neighbourOffsets) {
    // All tiles go in before any side is tested, or a side taken by a later tile would be listed
    // as free.
    PlaceSet taken;
    for (const glm::vec3& tile : tiles) taken.Add(tile);
    std::vector<glm::vec3> free;
    for (const glm::vec3& tile : tiles)
        for (const glm::vec3& offset : neighbourOffsets)
            if (const glm::vec3 side = tile + offset; !taken.ContainsNear(side)) {
                free.push_back(side);
                // Marking the side as taken keeps a place shared by two tiles from being listed
                // twice. Two adjacent hexagons with six offsets each have 5 free sides, 2 of them
                // shared, which gives 8 slots.
                taken.Add(side);
            }
    return free;
}

void RestoreIndicators(const std::string& listJson, const std::vector<glm::vec3>& tiles, Engine::Transform* indicators,
                       const Engine::GameObject* indicatorPrefab, const std::vector<glm::vec3>& neighbourOffsets) {
    // Checked before the old slots are destroyed, so without a template the scene keeps the ones
    // it has.
    if (!indicatorPrefab) {
        Engine::Log::Error("BoardStore: no indicator template; the stored slots are not restored");
        return;
    }
    HexMapStrings::Problems problems;
    std::vector<glm::vec3> positions = HexMapManager::JsonStringToHexIndicator(listJson, &problems);
    if (!problems.empty()) SetAside("HexIndicatorList", listJson);
    // One problem discards the whole stored list, including the positions that did read. An empty
    // list is also rejected when tiles were restored, but accepted on a board without tiles, where
    // there are no sides to rebuild from.
    if (!problems.empty() || (positions.empty() && !tiles.empty())) {
        positions = FreeSides(tiles, neighbourOffsets);
        Engine::Log::Error("BoardStore: the stored slots are unusable; " + std::to_string(positions.size()) +
                           " slots are rebuilt on the free sides of the tiles");
    }
    DestroyChildrenNow(indicators);
    for (const glm::vec3& position : positions) {
        Engine::GameObject* indicator = Engine::Instantiate(indicatorPrefab, indicators);
        indicator->transform()->SetPosition(position);
    }
}

} // namespace

void Restore(const PlayerData& record, const Parents& parents, const Engine::GameObject* indicatorPrefab,
             const std::vector<glm::vec3>& neighbourOffsets) {
    if (!parents.tiles || !parents.indicators) {
        Engine::Log::Error("BoardStore: the board parents are missing; nothing is restored");
        return;
    }
    std::vector<glm::vec3> tiles;
    // An unset string leaves that part of the scene untouched. With no tile string the position
    // list stays empty, so an empty slot list is then taken as it stands.
    if (record.MapData.HexTilePosDict) tiles = RestoreTiles(*record.MapData.HexTilePosDict, parents.tiles);
    if (record.MapData.HexIndicatorList)
        RestoreIndicators(*record.MapData.HexIndicatorList, tiles, parents.indicators, indicatorPrefab, neighbourOffsets);
}

void WriteInto(PlayerData& record, const Engine::Transform* indicators, std::span<const glm::vec3> slotsToCome) {
    std::vector<glm::vec3> positions;
    if (indicators) {
        for (int i = 0; i < indicators->childCount(); ++i) {
            Engine::Transform* indicator = indicators->GetChild(i);
            // A slot scheduled for destruction is still a child of its parent until it is removed;
            // without this test it would be saved and come back on the next restore.
            if (!indicator->gameObject()->IsDestroyScheduled()) positions.push_back(indicator->position());
        }
    } else {
        Engine::Log::Error("BoardStore: no indicator parent; the slots are saved as none");
    }
    // Slots that do not exist in the scene yet are appended as given, without a check against
    // those already collected, so the caller must not pass a place that has one.
    positions.insert(positions.end(), slotsToCome.begin(), slotsToCome.end());
    // Without a registry only the tile string keeps its old value; the slot string below is
    // rewritten either way.
    if (HexMapManager* registry = HexMapManager::Instance()) record.MapData.HexTilePosDict = registry->MapDataToJsonString();
    else Engine::Log::Error("BoardStore: no HexMapManager; the stored tiles stay as they were");
    record.MapData.HexIndicatorList = HexMapManager::HexIndicatorToJsonString(positions);
}

void Clear(const Parents& parents) {
    for (Engine::Transform* parent : {parents.indicators, parents.tiles}) {
        if (!parent) continue;
        // Destruction is scheduled here, not immediate as in a restore, and the parents themselves
        // stay. Neither the registry's dictionary nor the player record is touched, so clearing
        // the scene does not clear the stored board.
        for (int i = parent->childCount() - 1; i >= 0; --i) Engine::Object::Destroy(parent->GetChild(i)->gameObject());
    }
}

} // namespace BoardStore
