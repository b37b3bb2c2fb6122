#pragma once
#include <chrono>
#include <functional>
#include <string_view>

namespace CorvoStudio::Tools {

// Times a piece of code with the platform's high-resolution clock and logs the result.
class StopWatchUtility final {
public:
    StopWatchUtility() = delete;

    // Logged when PrintTime is asked for a run count below one.
    static constexpr std::string_view kFailureText = "StopWatch:测试失败，执行次数应该是正整数";

    // The elapsed time of one run of handler (of nothing when it is empty).
    static std::chrono::nanoseconds GetTime(const std::function<void()>& handler);
    // Runs handler executionNumber times and logs the total in seconds:
    // "执行代码[ 3 ]次所需时间是[ 0.015 ]秒". A count below one logs kFailureText, runs
    // nothing and reports 0 seconds.
    static void PrintTime(const std::function<void()>& handler, int executionNumber = 1);
};

} // namespace CorvoStudio::Tools
