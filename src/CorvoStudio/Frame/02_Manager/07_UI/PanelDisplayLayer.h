#pragma once
#include <cstdint>

namespace CorvoStudio::Frame::_02_Manager {

// The five display layers of a canvas; a higher layer draws over every lower one.
enum class PanelDisplayLayer : int32_t { layer01 = 0, layer02 = 1, layer03 = 2, layer04 = 3, layer05 = 4 };

} // namespace CorvoStudio::Frame::_02_Manager
