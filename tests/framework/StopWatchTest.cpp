/*
 * Checks the timing helper through the lines it logs and the durations it returns, and the number
 * formatter against fixed texts. Sleeping handlers give times a firm lower bound, while upper
 * bounds are loose so a busy machine does not fail the tests.
 */
#include "engine/core/Log.h"
#include "src/CorvoStudio/Tools/DoubleText.h"
#include "src/CorvoStudio/Tools/StopWatchUtility.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

using CorvoStudio::Tools::DefaultDoubleText;
using CorvoStudio::Tools::StopWatchUtility;

namespace {

const std::string kSummaryStart = "执行代码[ ";

// The summary lines logged, in order.
std::vector<std::string> Summaries(const Engine::ScopedLogCapture& log) {
    // rfind with position 0 matches only at the start of a line, so a failure text is left out.
    std::vector<std::string> lines;
    for (const auto& [level, text] : log.Lines())
        if (text.rfind(kSummaryStart, 0) == 0) lines.push_back(text);
    return lines;
}

TEST(StopWatchTest, ARunCountBelowOneReportsTheFailureAndZeroSecondsWithoutRunning) {
    // Zero is the edge and -3 a plain negative. Both log the failure first and then a summary that
    // repeats the count as given.
    for (int count : {0, -3}) {
        int runs = 0;
        Engine::ScopedLogCapture log;
        StopWatchUtility::PrintTime([&] { ++runs; }, count);
        EXPECT_EQ(runs, 0);
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_EQ(log.Lines()[0].second, "StopWatch:测试失败，执行次数应该是正整数");
        EXPECT_EQ(log.Lines()[1].second, "执行代码[ " + std::to_string(count) + " ]次所需时间是[ 0 ]秒");
    }
}

TEST(StopWatchTest, RunsTheHandlerTheGivenNumberOfTimesAndLogsOneSummary) {
    int runs = 0;
    Engine::ScopedLogCapture log;
    StopWatchUtility::PrintTime(
        [&] {
            ++runs;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        },
        3);
    EXPECT_EQ(runs, 3);
    const std::vector<std::string> lines = Summaries(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(log.Lines().size(), 1u) << "no failure text";
    const std::string prefix = "执行代码[ 3 ]次所需时间是[ ";
    const std::string suffix = " ]秒";
    ASSERT_EQ(lines[0].rfind(prefix, 0), 0u);
    // Makes sure prefix and suffix do not overlap; otherwise the unsigned length computed for the
    // figure below would wrap round.
    ASSERT_GT(lines[0].size(), prefix.size() + suffix.size());
    EXPECT_EQ(lines[0].substr(lines[0].size() - suffix.size()), suffix);
    const std::string seconds =
        lines[0].substr(prefix.size(), lines[0].size() - prefix.size() - suffix.size());
    // Three runs of at least 10 ms, said in seconds (a figure in milliseconds would be 30 or more).
    EXPECT_GE(std::stod(seconds), 0.03) << seconds;
    EXPECT_LT(std::stod(seconds), 10.0) << seconds;
}

TEST(StopWatchTest, DefaultCountIsOneAndAnEmptyHandlerIsTimedAsNothing) {
    int runs = 0;
    Engine::ScopedLogCapture log;
    StopWatchUtility::PrintTime([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(Summaries(log).size(), 1u);
    EXPECT_EQ(Summaries(log)[0].rfind("执行代码[ 1 ]次", 0), 0u);
    // A null handler must be accepted and return almost at once.
    EXPECT_LT(StopWatchUtility::GetTime(nullptr), std::chrono::milliseconds(100));
    const auto slept = StopWatchUtility::GetTime([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    EXPECT_GE(slept, std::chrono::milliseconds(5)) << "the handler's run is timed";
}

TEST(DoubleTextTest, WritesTheShortestRoundTripForm) {
    // Covers both switches to exponent form: 0.0001 stays plain but 0.00001 becomes 1E-05, and
    // 1e14 stays plain but 1e15 becomes 1E+15. The exponent has a sign and at least two digits.
    // 0.1 + 0.2 needs 17 digits to read back as the same double.
    const std::vector<std::pair<double, std::string>> cases = {
        {0.0, "0"},           {0.015, "0.015"},    {1.0, "1"},
        {123.456, "123.456"}, {-0.5, "-0.5"},      {0.0001, "0.0001"},
        {0.00001, "1E-05"},   {1.5e-7, "1.5E-07"}, {1e14, "100000000000000"},
        {1e15, "1E+15"},      {2.5e20, "2.5E+20"}, {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DefaultDoubleText(value), text) << value;
}

} // namespace
