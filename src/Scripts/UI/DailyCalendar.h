#pragma once
#include "engine/core/Clock.h"
#include "src/Scripts/PlayerData.h"

// The seven-day calendar's state in the player record: how many days of the cycle are
// redeemed, and on which local date the latest redeem was.
namespace DailyCalendar {

inline constexpr int kCycleDays = 7;

// Whether today's reward has been taken. The full local date decides, so the 15th of one
// month never blocks the 15th of the next, and a day before the latest redeem (the clock set
// back) counts as taken; a record without the date falls back to its day of the month.
bool IsRedeemedOn(const PlayerData& record, const Engine::LocalDateTime& today);

// One redeem today: the cycle's count moves on (back to 0 after the seventh) and both the
// day of the month and the date are stamped. Nothing is saved here.
void RecordRedeem(PlayerData& record, const Engine::LocalDateTime& today);

} // namespace DailyCalendar
