#pragma once
#include "app/Options.h"

namespace Hexvale {

// Boots the engine and the game, runs the frame loop until the window closes, the frame
// count is reached or the script ends, then shuts down. Returns the process exit code:
// 0, or 1 when the script failed or the game could not start.
int RunGame(const Options& requested);

} // namespace Hexvale
