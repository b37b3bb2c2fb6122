#pragma once
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Sprite.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/LogicalManagerBase.h"
#include "src/Scripts/SO/GameAudioConfigSo.h"
#include "src/Scripts/SO/ItemIDConfigSo.h"

#include <string_view>
#include <vector>

// Holds the game's configuration for everyone: the item table, the tile pictures of the
// collect burst that flies to the tile counter when tiles are paid, and the sound table.
// Set in the scene.
class GameConfigManager final
    : public CorvoStudio::Frame::_02_Manager::LogicalManagerBase<GameConfigManager> {
public:
    static constexpr std::string_view kTypeName = "GameConfigManager";

    Engine::Ref<ItemIDConfigSo> ItemIDConfig;
    std::vector<Engine::Ref<Engine::Sprite>> TileSprits;
    Engine::Ref<GameAudioConfigSo> GameAudioConfig;

    static void Reflect(Engine::TypeBuilder<GameConfigManager>& type) {
        type.Field("ItemIDConfig", &GameConfigManager::ItemIDConfig)
            .Field("TileSprits", &GameConfigManager::TileSprits)
            .Field("GameAudioConfig", &GameConfigManager::GameAudioConfig);
    }
};
