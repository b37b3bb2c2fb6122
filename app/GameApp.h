#pragma once
#include "app/Options.h"

#include <memory>

namespace Engine {
class Platform;
}

namespace Hexvale {

// The game from boot to shutdown, one frame at a time, for a host that owns the loop (the
// browser calls RunFrame from its frame callback).
class GameSession {
public:
    // Boots the engine and the game and loads the main scene; null, with exitCode set (1, or 2
    // for a script that cannot load), when the game could not start.
    static std::unique_ptr<GameSession> Start(const Options& requested, int& exitCode);
    ~GameSession();

    // Runs one frame, or none while the platform is paused; false once the run is over (quit,
    // frame count reached, script ended).
    bool RunFrame();
    // Keeps what is in play and says what failed; the process exit code. What the run set up
    // is undone when the session goes, finished or not.
    int Finish();
    Engine::Platform& platform() const;
    // Saves the board in play, as at the end of a run.
    static void KeepPlay();

private:
    GameSession();
    struct State;
    std::unique_ptr<State> state_;
};

// Boots the engine and the game, runs the frame loop until the window closes, the frame
// count is reached or the script ends, then shuts down. Returns the process exit code:
// 0, or 1 when the script failed or the game could not start.
int RunGame(const Options& requested);

} // namespace Hexvale
