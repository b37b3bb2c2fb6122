#pragma once
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/LogicalManagerBase.h"

#include <string_view>

// The game's sounds and music, played through the framework's audio manager.
class GameAudioManager final : public CorvoStudio::Frame::_02_Manager::LogicalManagerBase<GameAudioManager> {
public:
    static constexpr std::string_view kTypeName = "GameAudioManager";
};
