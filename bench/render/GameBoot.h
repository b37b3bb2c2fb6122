#pragma once
#include <string>

namespace Engine {
class Platform;
}

namespace RenderBench {

// What the game's boot does before its first frame, over a fresh data folder that goes when
// the process ends: the game's types, tweens, the UI on the platform, the main scene with its
// start screen, one frame of the loop. False, with why, when the scene does not load.
bool BootGame(Engine::Platform& platform, std::string& why);

} // namespace RenderBench
