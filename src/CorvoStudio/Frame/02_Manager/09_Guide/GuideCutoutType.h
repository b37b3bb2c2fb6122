#pragma once
#include <cstdint>

namespace CorvoStudio::Frame::_02_Manager {

// The shape of a tutorial step's hole.
enum class GuideCutoutType : int32_t { Rect = 0, Circle = 1 };

} // namespace CorvoStudio::Frame::_02_Manager
