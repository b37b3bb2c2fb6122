#pragma once
#include <string>
#include <string_view>

namespace RenderBench {

// Tiles on the board of the first-frame run.
constexpr int kFirstFrameTileCount = 100;
// The argument that makes this program the child of a first-frame run: "<flag> <report fd> <what>".
inline constexpr std::string_view kFirstFrameChildFlag = "--first-frame-child";

// What the child shows first.
enum class FirstFrameScene : int {
    TileField = 0, // the renderer and a field of kFirstFrameTileCount tiles, nothing else
    Game = 1,      // the game as it starts: UI, tweens, the main scene with its start screen
};

// What one first-frame run saw, in milliseconds.
struct FirstFrameTimes {
    // From just before the child process was started to its message that the frame is shown.
    double presentedMs = 0.0;
    // The child's own steps, from its main: platform, renderer, scene, first frame.
    double platformMs = 0.0;
    double rendererMs = 0.0;
    double sceneMs = 0.0;
    double frameMs = 0.0;
};

// Starts this program again as a child that boots the headless platform, the renderer and the
// scene, shows one frame and reports; false, with why, when the child failed.
bool MeasureFirstFrame(FirstFrameScene scene, FirstFrameTimes& times, std::string& why);

// The child's side: runs the steps, writes their times to reportFd; the process exit code.
int RunFirstFrameChild(int reportFd, FirstFrameScene scene);

} // namespace RenderBench
