#pragma once
#include "engine/platform/Platform.h"

#include <memory>

namespace Engine {

// No window and a fixed time step (1/60 s unless set otherwise). Draws through SDL's
// offscreen video driver when a GL ES context can be made there; otherwise runs without
// rendering and says so once in the log. Input comes only from whoever feeds Input.
std::unique_ptr<Platform> CreateHeadlessPlatform(int widthPixels, int heightPixels);

} // namespace Engine
