#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Hexvale {

// The widest and tallest frame --size takes, in pixels: beyond it no GL framebuffer opens.
inline constexpr int kMaxFrameSidePixels = 16384;

// Command-line options of the hexvale executable.
struct Options {
    std::string dataDir;          // empty: the platform's data folder
    std::optional<uint32_t> seed; // engine random seed
    std::string date;             // "YYYY-MM-DD": the local clock starts on this day
    int widthPixels = 540;
    int heightPixels = 960;
    bool headless = false;
    float fixedDeltaSeconds = 1.0f / 60.0f; // frame step when headless
    bool realtime = false;        // headless frames keep pace with the wall clock
    int maxFramesPerSecond = 60;  // a window draws no faster, with or without vsync
    std::optional<int> frames;    // stop after this many frames
    std::string scriptPath;
    std::string traceEventsPath;
    std::string screenshotPath;
    bool showHelp = false;
};

struct ParsedOptions {
    Options options;
    std::string error; // non-empty when the command line is wrong
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);
const char* UsageText();

} // namespace Hexvale
