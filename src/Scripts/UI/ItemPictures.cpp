/*
 * Turns an item id into its sprite with one lookup in the config manager's item table.
 */
#include "src/Scripts/UI/ItemPictures.h"

#include "engine/core/Log.h"
#include "src/Scripts/Manager/GameConfigManager.h"

#include <string>

namespace ItemPictures {

Engine::Ref<Engine::Sprite> Of(std::string_view itemId) {
    const GameConfigManager* config = GameConfigManager::Instance();
    // The chain stops at the first null, so one check covers config, table and entry.
    const ItemConfig* item = config && config->ItemIDConfig ? config->ItemIDConfig->GetItemConfigById(itemId) : nullptr;
    if (!item) {
        Engine::Log::Error("ItemPictures: the item table has no item '" + std::string(itemId) + "'");
        return {};
    }
    return item->ItemSprite;
}

} // namespace ItemPictures
