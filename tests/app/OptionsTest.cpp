/*
 * Checks how ParseOptions turns a command line into either filled options or an error text. One
 * test passes a single long command line and compares the field each option sets, then tries the
 * largest frame size. The other runs a table of bad command lines and compares how each error
 * begins. The parser is called afresh for each command line, so no row depends on another.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

using Hexvale::ParseOptions;

namespace {

TEST(OptionsTest, ReadsEveryOption) {
    // The flags --headless and --realtime take no value, so the word after each must be read as
    // the next option.
    const auto parsed = ParseOptions({"--data-dir", "/tmp/d", "--seed", "42", "--date", "2027-03-01", "--size", "1080x1920",
                                      "--headless", "--fixed-dt", "0.02", "--realtime", "--frames", "10", "--script", "s.txt",
                                      "--max-fps", "30", "--trace-events", "t.jsonl", "--screenshot", "shot.png"});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    const auto& o = parsed.options;
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.date, "2027-03-01");
    EXPECT_EQ(o.widthPixels, 1080);
    EXPECT_EQ(o.heightPixels, 1920);
    EXPECT_TRUE(o.headless);
    EXPECT_FLOAT_EQ(o.fixedDeltaSeconds, 0.02f);
    EXPECT_TRUE(o.realtime);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.maxFramesPerSecond, 30);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.traceEventsPath, "t.jsonl");
    EXPECT_EQ(o.screenshotPath, "shot.png");
    // The largest side still accepted; one pixel more, 16385, is refused in the table below.
    EXPECT_EQ(ParseOptions({"--size", "16384x16384"}).options.widthPixels, Hexvale::kMaxFrameSidePixels);
}

TEST(OptionsTest, BadCommandLinesNameTheOption) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    // Each text is only the start of the error, so most rows leave out the part that quotes the
    // value. 1e-30 and 1e-45 are above zero as floats, yet too small to be accepted as a frame
    // time.
    const Case cases[] = {
        {{"--fly"}, "--fly: unknown option"},
        {{"--seed"}, "--seed: needs a value"},
        {{"--seed", "-3"}, "--seed: expects a whole number"},
        {{"--size", "540"}, "--size: expects WxH"},
        {{"--size", "0x960"}, "--size: expects WxH"},
        // No framebuffer opens this wide: refused here rather than failing in the driver.
        {{"--size", "16385x960"}, "--size: expects WxH"},
        {{"--size", "540x2000000000"}, "--size: expects WxH"},
        // A value with a line break still gives one line, the break written out.
        {{"--seed", "1\n[error] forged"}, "--seed: expects a whole number, got \"1\\n[error] forged\""},
        {{"--date", "2027-13-01"}, "--date: expects YYYY-MM-DD"},
        {{"--fixed-dt", "0"}, "--fixed-dt: expects seconds"},
        {{"--fixed-dt", "nan"}, "--fixed-dt: expects seconds"},
        {{"--fixed-dt", "inf"}, "--fixed-dt: expects seconds"},
        {{"--fixed-dt", "1e-30"}, "--fixed-dt: expects seconds"},
        {{"--fixed-dt", "1e-45"}, "--fixed-dt: expects seconds"},
        {{"--frames", "ten"}, "--frames: expects a frame count"},
        {{"--max-fps", "0"}, "--max-fps: expects frames a second"},
        {{"--max-fps", "1001"}, "--max-fps: expects frames a second"},
        {{"--data-dir", ""}, "--data-dir: needs a folder"},
        {{"--script", ""}, "--script: needs a file name"},
        {{"--screenshot", ""}, "--screenshot: needs a file name"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseOptions(c.arguments);
        // With position 0, rfind only tests whether the error begins with the text. A command line
        // that is wrongly accepted has an empty error, which gives npos and fails too.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.arguments[0] << " gave: " << parsed.error;
    }
}

} // namespace
