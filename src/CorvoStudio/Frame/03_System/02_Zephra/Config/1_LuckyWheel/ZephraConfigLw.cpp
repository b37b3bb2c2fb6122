/*
 * Looks through a wheel configuration and returns one sentence about the first value that breaks a
 * rule, or an empty string when none does. The checks run in a fixed order, so a later problem
 * shows only once the earlier ones are gone.
 */
#include "src/CorvoStudio/Frame/03_System/02_Zephra/Config/1_LuckyWheel/ZephraConfigLw.h"

#include <cmath>

namespace CorvoStudio::Frame::_03_System {

std::string ZephraConfigLw::Problem() const {
    if (maxItemNum <= 0) return "maxItemNum must be at least 1";
    // Surplus prizes pass, but the loops below still check their rates and amounts.
    if (static_cast<int>(itemList.size()) < maxItemNum)
        return "itemList holds " + std::to_string(itemList.size()) + " prizes for " + std::to_string(maxItemNum) +
               " segments";
    for (size_t i = 0; i < itemList.size(); ++i) {
        const float rate = itemList[i].propRate;
        // NaN compares false with both limits, so without isfinite it would pass.
        if (!std::isfinite(rate) || rate < 0.0f || rate > 1.0f)
            return "the rate of prize " + std::to_string(i) + " is not a number from 0 to 1";
    }
    for (size_t i = 0; i < itemList.size(); ++i) {
        const int amount = itemList[i].rewardNum;
        if (amount < 0 || amount > kMaxRewardNum)
            return "itemList[" + std::to_string(i) + "].rewardNum " + std::to_string(amount) + " is not from 0 to " +
                   std::to_string(kMaxRewardNum);
    }
    // y is excluded: 2 and 5 allow 2, 3 or 4 turns, while equal ends leave none to draw.
    if (randomLoopNum.y <= randomLoopNum.x || randomLoopNum.x < 0 || randomLoopNum.y > kMaxLoopNum)
        return "randomLoopNum must be a range of turns from x up to, not including, y, within 0 to " +
               std::to_string(kMaxLoopNum);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(animationDuration >= 0.0f && animationDuration <= kMaxAnimationSeconds))
        return "animationDuration must be from 0 to " + std::to_string(static_cast<int>(kMaxAnimationSeconds)) + " seconds";
    if (freeNum < 0 || freeNum > kMaxFreeNum) return "freeNum must be from 0 to " + std::to_string(kMaxFreeNum);
    return {};
}

} // namespace CorvoStudio::Frame::_03_System
