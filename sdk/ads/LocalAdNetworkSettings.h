#pragma once
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <string_view>

namespace Sdk::Ads {

// How the local ad network behaves, as numbers a test can set to make it instant.
struct LocalAdNetworkConfig {
    float loadDelaySeconds = 1.0f;      // game seconds from a load request to its result
    float fillRate = 1.0f;              // share of loads that get an ad, 0 to 1
    float rewardedVideoSeconds = 15.0f; // length of a rewarded video
    float rewardAfterSeconds = 15.0f;   // how long it must be watched to earn the reward
    float interstitialSeconds = 5.0f;
    float splashSeconds = 3.0f;
    Engine::Ref<Engine::GameObject> videoOverlay; // full-screen player of videos and splashes
    Engine::Ref<Engine::GameObject> banner;       // the banner strip

    // These values with every bad one replaced (not finite or negative: its default; the fill
    // rate clamped to 0..1; the reward time to the video's length), each reported.
    LocalAdNetworkConfig Checked() const;
};

// The configuration asset of the local ad network.
class LocalAdNetworkSettings final : public Engine::Asset, public LocalAdNetworkConfig {
public:
    static constexpr std::string_view kTypeName = "LocalAdNetworkSettings";

    // The asset's values, checked.
    LocalAdNetworkConfig Config() const { return Checked(); }

    static void Reflect(Engine::TypeBuilder<LocalAdNetworkSettings>& type) {
        using C = LocalAdNetworkConfig;
        type.Field<float>("loadDelaySeconds", &C::loadDelaySeconds)
            .Field<float>("fillRate", &C::fillRate)
            .Field<float>("rewardedVideoSeconds", &C::rewardedVideoSeconds)
            .Field<float>("rewardAfterSeconds", &C::rewardAfterSeconds)
            .Field<float>("interstitialSeconds", &C::interstitialSeconds)
            .Field<float>("splashSeconds", &C::splashSeconds)
            .Field<Engine::Ref<Engine::GameObject>>("videoOverlay", &C::videoOverlay)
            .Field<Engine::Ref<Engine::GameObject>>("banner", &C::banner);
    }
};

} // namespace Sdk::Ads
