#pragma once
#include "engine/reflect/Json.h"
#include "sdk/ads/IAdListener.h"

#include <map>
#include <string>

namespace Sdk::Ads {

enum class BannerPosition { Top, Bottom };

struct BannerSize {
    int widthPixels = 0;
    int heightPixels = 0;
};

// An ad network as the game sees it: what a binding of a real ad SDK implements. Every call
// comes from the main thread; callbacks reach the listeners from the network's own thread.
class IAdNetwork {
public:
    using TextExtras = std::map<std::string, std::string>;

    virtual ~IAdNetwork() = default;

    virtual void SetDebugLog(bool enabled) = 0;
    virtual void Init(const std::string& appId, const std::string& appKey) = 0;
    // A listener added twice is called twice; RemoveListener returns once no call to it runs.
    virtual void AddListener(IAdListener* listener) = 0;
    virtual void RemoveListener(IAdListener* listener) = 0;

    virtual void LoadRewardedVideo(const std::string& placementId, const TextExtras& extras) = 0;
    virtual bool IsRewardedVideoReady(const std::string& placementId) = 0;
    virtual void ShowRewardedVideo(const std::string& placementId) = 0;

    // extras: a JSON object of any values.
    virtual void LoadInterstitial(const std::string& placementId, const Engine::Json& extras) = 0;
    virtual bool IsInterstitialReady(const std::string& placementId) = 0;
    virtual void ShowInterstitial(const std::string& placementId) = 0;

    virtual void LoadBanner(const std::string& placementId, BannerSize size) = 0;
    // A JSON object as text; {"isReady": true} once a banner is loaded.
    virtual std::string BannerStatus(const std::string& placementId) = 0;
    virtual void ShowBanner(const std::string& placementId, BannerPosition position) = 0;
    virtual void ReShowBanner(const std::string& placementId) = 0;
    virtual void HideBanner(const std::string& placementId) = 0;
    virtual void RemoveBanner(const std::string& placementId) = 0;

    virtual void LoadSplash(const std::string& placementId, const Engine::Json& extras, int fetchTimeoutMilliseconds,
                            const std::string& defaultSourceConfig) = 0;
    virtual bool IsSplashReady(const std::string& placementId) = 0;
    virtual void ShowSplash(const std::string& placementId, const Engine::Json& extras) = 0;
};

} // namespace Sdk::Ads
