#pragma once

#include <string>
#include <utility>

namespace Engine {

// The running application as the game sees it: it can ask to quit, which ends the frame
// loop after the current frame, and it holds the version string the app sets at start
// (empty until then).
class Application {
public:
    static void Quit() { quitRequested_ = true; }
    static bool IsQuitRequested() { return quitRequested_; }
    static void Reset() { quitRequested_ = false; }

    static const std::string& Version() { return version_; }
    static void SetVersion(std::string version) { version_ = std::move(version); }

private:
    static inline bool quitRequested_ = false;
    static inline std::string version_;
};

} // namespace Engine
