/*
 * Turns command-line words into an Options value or a one-line error. ParseOptions walks the words
 * once: switches without a value come first, then the flag is looked up among those that take one,
 * the next word is consumed as its value, and a branch for that flag checks and stores it. The
 * first problem ends the walk, and a repeated flag overwrites its earlier value.
 */
#include "app/Options.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/math/NumberText.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace Hexvale {
namespace {

// A shorter frame step would take days of frames to show one second of play.
constexpr float kMinFixedDeltaSeconds = 0.0001f;
constexpr int kMaxFramesPerSecond = 1000;

// Succeeds only when the number fills the whole text: "12px" stops at the p, short of end, and
// fails, as does empty text. For integers, from_chars also refuses a leading space or plus sign,
// and a value too large for Number.
template <class Number>
bool ParseNumber(const std::string& text, Number& out)
{
    const char* end = text.data() + text.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<Number>)
        result = Engine::FloatFromChars(text.data(), end, out);
    else
        result = std::from_chars(text.data(), end, out);
    auto [ptr, ec] = result;
    return ec == std::errc() && ptr == end;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
// height and fails. The width may already be written when the height is refused.
bool ParseSize(const std::string& text, int& width, int& height)
{
    const auto x = text.find('x');
    return x != std::string::npos && ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height)
        && width > 0 && height > 0 && width <= kMaxFrameSidePixels && height <= kMaxFrameSidePixels;
}

// ApplyStartOptions appends a time to this text, so the length of ten keeps the value to a date
// alone.
bool IsCalendarDate(const std::string& text)
{
    return text.size() == 10 && Engine::LocalDateTime::Parse(text).has_value();
}

} // namespace

const char* UsageText()
{
    return "usage: hexvale [--data-dir DIR] [--seed N] [--date YYYY-MM-DD] [--size WxH] [--headless]\n"
           "               [--fixed-dt S] [--realtime] [--max-fps N] [--frames N] [--script FILE]\n"
           "               [--trace-events FILE] [--screenshot FILE]\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& arguments)
{
    ParsedOptions parsed;
    Options& o = parsed.options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // The error is one line on stderr: control characters in what was given are written out.
        auto fail = [&](const std::string& why) {
            // The options read so far go back with the error, so a caller must test error before
            // using them.
            parsed.error = Engine::EscapeLogText(flag + ": " + why);
            return parsed;
        };
        if (flag == "--help" || flag == "-h") {
            // The walk goes on, so a bad word after --help still gives an error, which main
            // reports before it looks at showHelp.
            o.showHelp = true;
            continue;
        }
        if (flag == "--headless") {
            o.headless = true;
            continue;
        }
        if (flag == "--realtime") {
            o.realtime = true;
            continue;
        }
        // A new flag with a value needs an entry here and a branch below; with the entry alone,
        // its value would be dropped without an error.
        static const char* const kValued[] = {"--data-dir", "--seed", "--date", "--size", "--fixed-dt",
                                              "--max-fps", "--frames", "--script", "--trace-events", "--screenshot"};
        bool known = false;
        for (const char* name : kValued) known = known || flag == name;
        if (!known) return fail("unknown option (try --help)");
        if (i + 1 >= arguments.size()) return fail("needs a value");
        // The next word is taken whatever it looks like: "--script --headless" names a script
        // called "--headless".
        const std::string& value = arguments[++i];

        if (flag == "--data-dir") {
            if (value.empty()) return fail("needs a folder, got \"\"");
            o.dataDir = value;
        } else if (flag == "--seed") {
            uint32_t seed = 0;
            if (!ParseNumber(value, seed)) return fail("expects a whole number, got \"" + value + "\"");
            o.seed = seed;
        } else if (flag == "--date") {
            if (!IsCalendarDate(value)) return fail("expects YYYY-MM-DD, got \"" + value + "\"");
            o.date = value;
        } else if (flag == "--size") {
            if (!ParseSize(value, o.widthPixels, o.heightPixels)) return fail("expects WxH, got \"" + value + "\"");
        } else if (flag == "--fixed-dt") {
            float seconds = 0.0f;
            // The finite test is needed for NaN, which compares false against both bounds and
            // would otherwise pass.
            if (!ParseNumber(value, seconds) || !std::isfinite(seconds) || seconds < kMinFixedDeltaSeconds || seconds > 1.0f)
                return fail("expects seconds from 0.0001 to 1, got \"" + value + "\"");
            o.fixedDeltaSeconds = seconds;
        } else if (flag == "--max-fps") {
            int rate = 0;
            // FrameCap divides by this rate, so zero must not get through; 60 gives a period of
            // about 16.7 ms.
            if (!ParseNumber(value, rate) || rate < 1 || rate > kMaxFramesPerSecond)
                return fail("expects frames a second from 1 to " + std::to_string(kMaxFramesPerSecond) + ", got \"" + value + "\"");
            o.maxFramesPerSecond = rate;
        } else if (flag == "--frames") {
            int frames = 0;
            // Zero is accepted: the game starts, and RunFrame ends the run before its first frame.
            if (!ParseNumber(value, frames) || frames < 0) return fail("expects a frame count, got \"" + value + "\"");
            o.frames = frames;
        } else if (value.empty()) {
            // The flags left all name files, so one test for an empty value serves the three
            // branches below.
            return fail("needs a file name, got \"\"");
        } else if (flag == "--script") {
            o.scriptPath = value;
        } else if (flag == "--trace-events") {
            o.traceEventsPath = value;
        } else if (flag == "--screenshot") {
            o.screenshotPath = value;
        }
    }
    return parsed;
}

} // namespace Hexvale
