#pragma once
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/LogicalManagerBase.h"

#include <string_view>

// The game's item and reward tables.
class GameConfigManager final : public CorvoStudio::Frame::_02_Manager::LogicalManagerBase<GameConfigManager> {
public:
    static constexpr std::string_view kTypeName = "GameConfigManager";
};
