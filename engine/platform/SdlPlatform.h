#pragma once
#include "engine/platform/Platform.h"

#include <memory>
#include <string>

namespace Engine {

// A resizable, high-DPI aware portrait window with a GL ES 3.0 context and vsync (0 or
// less: the default size). Null, with the reason, when there is no display or no context.
std::unique_ptr<Platform> CreateSdlPlatform(int widthPixels, int heightPixels, std::string& failureReason);

} // namespace Engine
