/*
 * Answers whether today's reward is taken and stamps a redeem into the record.
 */
#include "src/Scripts/UI/DailyCalendar.h"

#include <algorithm>

namespace DailyCalendar {

bool IsRedeemedOn(const PlayerData& record, const Engine::LocalDateTime& today) {
    if (!record.lastDailyRedeemDate.empty()) return record.lastDailyRedeemDate == today.ToDateString();
    return record.lastDailyRedeemDateTime == today.day;
}

void RecordRedeem(PlayerData& record, const Engine::LocalDateTime& today) {
    // Clamping first keeps an out-of-range count usable: 6 and 9 both become 7, stored as 0, while
    // -3 becomes 1.
    const int redeemed = std::clamp(record.dailyRewardsRedeemTimes, 0, kCycleDays - 1) + 1;
    record.dailyRewardsRedeemTimes = redeemed >= kCycleDays ? 0 : redeemed;
    record.lastDailyRedeemDateTime = today.day;
    record.lastDailyRedeemDate = today.ToDateString();
}

} // namespace DailyCalendar
