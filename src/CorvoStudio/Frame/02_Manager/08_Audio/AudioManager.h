#pragma once
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"

#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// Plays music and sounds on its playback channels.
class AudioManager final : public ManagerBase<AudioManager> {
public:
    static constexpr std::string_view kTypeName = "AudioManager";
};

} // namespace CorvoStudio::Frame::_02_Manager
