/*
 * Takes a clock reading on either side of a handler call; PrintTime repeats this and adds up the
 * separate spans, so its loop and its logging stay out of the total.
 */
#include "src/CorvoStudio/Tools/StopWatchUtility.h"

#include "engine/core/Log.h"
#include "src/CorvoStudio/Tools/DoubleText.h"

#include <string>

namespace CorvoStudio::Tools {

std::chrono::nanoseconds StopWatchUtility::GetTime(const std::function<void()>& handler) {
    const auto start = std::chrono::high_resolution_clock::now();
    if (handler) handler();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::high_resolution_clock::now() -
                                                                start);
}

void StopWatchUtility::PrintTime(const std::function<void()>& handler, int executionNumber) {
    double totalMilliseconds = 0.0;
    if (executionNumber <= 0) {
        Engine::Log::Error(kFailureText);
    } else {
        // The double-based duration keeps fractions of a millisecond: three runs of 1500000 ns add
        // up to 4.5 and are logged as 0.0045 seconds.
        for (int run = 0; run < executionNumber; ++run)
            totalMilliseconds += std::chrono::duration<double, std::milli>(GetTime(handler)).count();
    }
    Engine::Log::Info("执行代码[ " + std::to_string(executionNumber) + " ]次所需时间是[ " +
                      DefaultDoubleText(totalMilliseconds / 1000.0) + " ]秒");
}

} // namespace CorvoStudio::Tools
