/*
 * Repairs a copy of the settings so that the delays and the fill chance are usable numbers, and
 * logs a warning for each replaced value. Single values are checked first and the reward time is
 * compared with the video length last, because that comparison needs both to be finite already.
 */
#include "sdk/ads/LocalAdNetworkSettings.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Sdk::Ads {
namespace {

// NaN and infinities fail the finite test. Zero passes, which is what lets a test make a step
// instant.
void CheckSeconds(float& value, float fallback, std::string_view name) {
    if (std::isfinite(value) && value >= 0.0f) return;
    Engine::Log::Warning("LocalAdNetwork: " + std::string(name) + " must be a number of seconds of 0 or more; using " +
                         std::to_string(fallback));
    value = fallback;
}

} // namespace

LocalAdNetworkConfig LocalAdNetworkConfig::Checked() const {
    const LocalAdNetworkConfig defaults;
    LocalAdNetworkConfig checked = *this;
    CheckSeconds(checked.loadDelaySeconds, defaults.loadDelaySeconds, "loadDelaySeconds");
    CheckSeconds(checked.rewardedVideoSeconds, defaults.rewardedVideoSeconds, "rewardedVideoSeconds");
    CheckSeconds(checked.rewardAfterSeconds, defaults.rewardAfterSeconds, "rewardAfterSeconds");
    CheckSeconds(checked.interstitialSeconds, defaults.interstitialSeconds, "interstitialSeconds");
    CheckSeconds(checked.splashSeconds, defaults.splashSeconds, "splashSeconds");
    if (!std::isfinite(checked.fillRate) || checked.fillRate < 0.0f || checked.fillRate > 1.0f) {
        // A finite rate goes to the nearer bound, so 1.5 becomes 1 and -0.2 becomes 0. NaN or
        // infinity takes the default instead.
        checked.fillRate = std::isfinite(checked.fillRate) ? std::clamp(checked.fillRate, 0.0f, 1.0f) : defaults.fillRate;
        Engine::Log::Warning("LocalAdNetwork: fillRate must lie in 0..1; using " + std::to_string(checked.fillRate));
    }
    // With a 5 second video and the reward time left at 15, the reward time becomes 5.
    if (checked.rewardAfterSeconds > checked.rewardedVideoSeconds) {
        Engine::Log::Warning("LocalAdNetwork: rewardAfterSeconds is longer than the video; the reward comes at its end");
        checked.rewardAfterSeconds = checked.rewardedVideoSeconds;
    }
    return checked;
}

} // namespace Sdk::Ads
