/*
 * Checks a wheel configuration and returns the first problem found as text, or an empty string.
 * Prizes beyond maxItemNum are allowed, but their rates are checked too.
 */
#include "src/CorvoStudio/Frame/03_System/02_Zephra/Config/1_LuckyWheel/ZephraConfigLw.h"

#include <cmath>

namespace CorvoStudio::Frame::_03_System {

std::string ZephraConfigLw::Problem() const {
    if (maxItemNum <= 0) return "maxItemNum must be at least 1";
    if (static_cast<int>(itemList.size()) < maxItemNum)
        return "itemList holds " + std::to_string(itemList.size()) + " prizes for " + std::to_string(maxItemNum) +
               " segments";
    for (size_t i = 0; i < itemList.size(); ++i) {
        const float rate = itemList[i].propRate;
        // NaN compares false with everything, so the range tests alone would let it through.
        if (!std::isfinite(rate) || rate < 0.0f || rate > 1.0f)
            return "the rate of prize " + std::to_string(i) + " is not a number from 0 to 1";
    }
    // x 3 and y 6 allow 3, 4 or 5 turns; equal values allow none.
    if (randomLoopNum.y <= randomLoopNum.x || randomLoopNum.x < 0)
        return "randomLoopNum must be a range of turns from x up to, not including, y";
    if (!std::isfinite(animationDuration) || animationDuration < 0.0f) return "animationDuration must be at least 0";
    return {};
}

} // namespace CorvoStudio::Frame::_03_System
