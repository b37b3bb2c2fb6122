#pragma once
#include <SDL2/SDL.h>
#include <string>

namespace Engine {

// Asks SDL for an OpenGL ES 3.0 context with a depth buffer; call before creating the window.
void RequestGlesContextAttributes();

// Creates a GL ES context on the window and makes it current; null, with the reason and
// the GL version string logged, when none can be made.
SDL_GLContext CreateGlesContext(SDL_Window* window, std::string& failureReason);

} // namespace Engine
