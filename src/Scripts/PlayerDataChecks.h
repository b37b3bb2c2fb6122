#pragma once
#include "src/Scripts/PlayerData.h"

#include <string>
#include <vector>

// Brings every count of the record into the range a game can reach (GameLimits) and clears a
// redeem date that is not a date; one line per value changed, naming the field, the value read and the value kept. A valid record is left
// exactly as it is.
std::vector<std::string> ClampToValidRanges(PlayerData& record);
