#include "src/Scripts/UI/DailyCalendar.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace DailyCalendar {

bool IsRedeemedOn(const PlayerData& record, const Engine::LocalDateTime& today) {
    if (!record.lastDailyRedeemDate.empty()) {
        if (const auto redeemed = Engine::LocalDateTime::Parse(record.lastDailyRedeemDate))
            return redeemed->ToDateString() == today.ToDateString();
        Engine::Log::Warning("DailyCalendar: the stored redeem date '" + record.lastDailyRedeemDate +
                             "' is not a date; the day of the month decides");
    }
    return record.lastDailyRedeemDateTime == today.day;
}

void RecordRedeem(PlayerData& record, const Engine::LocalDateTime& today) {
    const int redeemed = std::clamp(record.dailyRewardsRedeemTimes, 0, kCycleDays - 1) + 1;
    record.dailyRewardsRedeemTimes = redeemed >= kCycleDays ? 0 : redeemed;
    record.lastDailyRedeemDateTime = today.day;
    record.lastDailyRedeemDate = today.ToDateString();
}

} // namespace DailyCalendar
