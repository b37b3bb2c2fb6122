#pragma once
#include "engine/platform/Platform.h"

#include <memory>
#include <string>

namespace Engine {

// The page's canvas ("#canvas") with a WebGL 2 context, its touches, mouse and keys, sized
// to the canvas's CSS box times the device pixel ratio times the page's render scale
// (Module.hexvaleRenderScale, 1 when unset). Null, with the reason, without WebGL 2.
std::unique_ptr<Platform> CreateWebPlatform(std::string& failureReason);

} // namespace Engine
