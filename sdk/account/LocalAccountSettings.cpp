/*
 * Validates a copy of the settings field by field and logs a warning for each kind of bad value,
 * leaving the settings it was called on unchanged.
 */
#include "sdk/account/LocalAccountSettings.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Sdk::Account {

LocalAccountConfig LocalAccountConfig::Checked() const {
    const LocalAccountConfig defaults;
    LocalAccountConfig checked = *this;
    if (!std::isfinite(checked.callbackDelaySeconds) || checked.callbackDelaySeconds < 0.0f) {
        Engine::Log::Warning("LocalAccountService: callbackDelaySeconds must be 0 or more; using the default");
        checked.callbackDelaySeconds = defaults.callbackDelaySeconds;
    }
    const auto badDay = [](int day) { return day < 0 || day > 6; };
    // Bad days are dropped, not replaced: {5, 9, 0} becomes {5, 0}, and a list with no good day
    // ends up empty.
    if (std::erase_if(checked.minorPlayWeekdays, badDay) > 0)
        Engine::Log::Warning("LocalAccountService: a minor play weekday outside 0..6 is skipped");
    const bool hoursValid = checked.minorPlayStartHour >= 0 && checked.minorPlayEndHour <= 24 &&
                            checked.minorPlayStartHour < checked.minorPlayEndHour;
    if (!hoursValid) {
        Engine::Log::Warning("LocalAccountService: the minor play hours must run forwards within 0..24; using the defaults");
        // Both hours fall back together, since one default beside one configured hour could still
        // run backwards; 22 to 2 becomes 20 to 21.
        checked.minorPlayStartHour = defaults.minorPlayStartHour;
        checked.minorPlayEndHour = defaults.minorPlayEndHour;
    }
    return checked;
}

} // namespace Sdk::Account
