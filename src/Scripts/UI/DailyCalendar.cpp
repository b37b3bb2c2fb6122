/*
 * Compares local dates to tell whether today's reward is taken, and stamps each redeem so the next
 * check that day says yes.
 */
#include "src/Scripts/UI/DailyCalendar.h"

#include <algorithm>

namespace DailyCalendar {

bool IsRedeemedOn(const PlayerData& record, const Engine::LocalDateTime& today) {
    if (const auto last = Engine::LocalDateTime::Parse(record.lastDailyRedeemDate))
        return Engine::LocalDateTime::DaysBetween(*last, today) <= 0;
    return record.lastDailyRedeemDateTime == today.day;
}

void RecordRedeem(PlayerData& record, const Engine::LocalDateTime& today) {
    // The clamp pulls a stored count into 0 to 6 first: 9 becomes 6, then 7, which wraps to 0.
    const int redeemed = std::clamp(record.dailyRewardsRedeemTimes, 0, kCycleDays - 1) + 1;
    record.dailyRewardsRedeemTimes = redeemed >= kCycleDays ? 0 : redeemed;
    record.lastDailyRedeemDateTime = today.day;
    record.lastDailyRedeemDate = today.ToDateString();
}

} // namespace DailyCalendar
