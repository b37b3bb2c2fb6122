#pragma once
#include "engine/core/GameObject.h"
#include "sdk/ads/IAdNetwork.h"
#include "sdk/ads/LocalAdNetworkSettings.h"
#include "sdk/common/WorkerThread.h"

#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Sdk::Ads {

class AdOverlay;

// An ad network that runs on this device. A load completes after the configured delay and
// gets an ad at the configured fill rate. A rewarded video, interstitial or splash plays in
// a full-screen overlay of its own ("AdVideoOverlay", close button "AdVideoOverlay/CloseBtn");
// a banner is a strip at the top or bottom ("AdBanner"). Every callback comes from its worker
// thread, in order. Showing what is not loaded reports a failure. It must be made, used and
// destroyed on the main thread.
class LocalAdNetwork final : public IAdNetwork {
public:
    explicit LocalAdNetwork(LocalAdNetworkConfig config);
    ~LocalAdNetwork() override;

    void SetDebugLog(bool enabled) override { debugLog_ = enabled; }
    void Init(const std::string& appId, const std::string& appKey) override;
    void AddListener(IAdListener* listener) override;
    void RemoveListener(IAdListener* listener) override;

    void LoadRewardedVideo(const std::string& placementId, const TextExtras& extras) override;
    bool IsRewardedVideoReady(const std::string& placementId) override;
    void ShowRewardedVideo(const std::string& placementId) override;

    void LoadInterstitial(const std::string& placementId, const Engine::Json& extras) override;
    bool IsInterstitialReady(const std::string& placementId) override;
    void ShowInterstitial(const std::string& placementId) override;

    void LoadBanner(const std::string& placementId, BannerSize size) override;
    std::string BannerStatus(const std::string& placementId) override;
    void ShowBanner(const std::string& placementId, BannerPosition position) override;
    void ReShowBanner(const std::string& placementId) override;
    void HideBanner(const std::string& placementId) override;
    void RemoveBanner(const std::string& placementId) override;

    void LoadSplash(const std::string& placementId, const Engine::Json& extras, int fetchTimeoutMilliseconds,
                    const std::string& defaultSourceConfig) override;
    bool IsSplashReady(const std::string& placementId) override;
    void ShowSplash(const std::string& placementId, const Engine::Json& extras) override;

    bool IsInitialised() const { return initialised_; }

private:
    enum class AdState { Empty, Loading, Ready };
    using Key = std::pair<AdKind, std::string>;
    using Delivery = std::function<void(IAdListener&)>;
    struct BannerView {
        BannerSize size;
        BannerPosition position = BannerPosition::Bottom;
        Engine::Ref<Engine::GameObject> strip;
    };

    void StartLoad(AdKind kind, const std::string& placementId, const Engine::Json& extras,
                   std::optional<int> fetchTimeoutMilliseconds = std::nullopt);
    bool IsReady(AdKind kind, const std::string& placementId);
    // Ready → Empty; false when it was not ready.
    bool TakeReady(AdKind kind, const std::string& placementId);
    void SetState(AdKind kind, const std::string& placementId, AdState state);
    void Play(AdKind kind, const std::string& placementId);
    void ReportCannotPlay(AdKind kind, const std::string& placementId, const std::string& code,
                          const std::string& message);
    void ShowStrip(const std::string& placementId, BannerView& view);
    bool Filled();
    void Debug(const std::string& line) const;

    // Worker thread: calls every listener.
    void Deliver(const Delivery& delivery);
    void DeliverLater(float delaySeconds, Delivery delivery);

    LocalAdNetworkConfig config_;
    // Its own chance, apart from the game's seeded random source.
    std::mt19937 fillChance_{std::random_device{}()};
    bool debugLog_ = false;
    bool initialised_ = false;

    std::mutex listenersMutex_;
    std::vector<IAdListener*> listeners_;
    std::mutex statesMutex_;
    std::map<Key, AdState> states_;

    // Main thread only.
    Engine::Ref<AdOverlay> overlay_;
    std::map<std::string, BannerView> banners_;

    // Last, so it stops before anything its jobs use goes away.
    WorkerThread worker_;
};

} // namespace Sdk::Ads
