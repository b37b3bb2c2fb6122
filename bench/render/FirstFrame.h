#pragma once
#include <string>
#include <string_view>

namespace RenderBench {

// Tiles on the board of the first-frame run.
constexpr int kFirstFrameTileCount = 100;
// The argument that makes this program the child of a first-frame run: "<flag> <report fd>".
inline constexpr std::string_view kFirstFrameChildFlag = "--first-frame-child";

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

// Starts this program again as a child that boots the headless platform, the renderer and a
// tile field, shows one frame and reports; false, with why, when the child failed.
bool MeasureFirstFrame(FirstFrameTimes& times, std::string& why);

// The child's side: runs the steps, writes their times to reportFd; the process exit code.
int RunFirstFrameChild(int reportFd);

} // namespace RenderBench
