#pragma once
#include "engine/core/GameObject.h"
#include "src/Scripts/PlayerData.h"

#include <glm/vec3.hpp>
#include <span>
#include <vector>

// The board as the player record keeps it (MapData): the map registry's placement strings and
// the world positions of the free-slot indicators. Placed tiles are children of one parent,
// indicators of another (both under "HexSpawner").
namespace BoardStore {

struct Parents {
    Engine::Transform* tiles = nullptr;
    Engine::Transform* indicators = nullptr;
};

// Re-creates the stored board: the registry takes the stored dictionary, each placement string
// of a design becomes an instance of that design's template, each stored position an
// indicator. A half whose string is missing is left as it stands; a half that is stored replaces
// what its parent holds (the start-up slot at the origin would otherwise lie under a tile).
// Designs no template carries are skipped. Nothing is announced and no count changes.
//
// A string is read entry by entry: whatever reads is restored, each entry that does not is
// logged, and the original string is kept beside the player file before any save replaces it.
// When the slot list cannot be read in full, or lists no slot beside placed tiles, the slots
// are rebuilt on every free side of the tiles (neighbourOffsets: a tile's six neighbours).
void Restore(const PlayerData& record, const Parents& parents, const Engine::GameObject* indicatorPrefab,
             const std::vector<glm::vec3>& neighbourOffsets);

// Writes the registry's dictionary and the positions of the indicators (in child order, those
// not being destroyed, then slotsToCome: slots an animation will open) into the record. The
// caller saves it.
void WriteInto(PlayerData& record, const Engine::Transform* indicators, std::span<const glm::vec3> slotsToCome = {});

// Destroys every indicator, then every placed tile, last child first, at the end of the frame.
void Clear(const Parents& parents);

} // namespace BoardStore
