/*
 * Finds a tile template by id with a linear search, skipping empty references.
 */
#include "src/Scripts/SO/HexClassificationConfigSo.h"

HexTile* HexClassificationConfigSo::FindTemplate(const Engine::Guid& hexId) const {
    for (const auto& tile : allHexPrefabList)
        if (tile && tile->HexId == hexId) return tile.Get();
    return nullptr;
}
