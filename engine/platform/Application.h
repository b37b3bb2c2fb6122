#pragma once

namespace Engine {

// The running application as the game sees it: it can ask to quit, which ends the frame
// loop after the current frame.
class Application {
public:
    static void Quit() { quitRequested_ = true; }
    static bool IsQuitRequested() { return quitRequested_; }
    static void Reset() { quitRequested_ = false; }

private:
    static inline bool quitRequested_ = false;
};

} // namespace Engine
