#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/ads/IAdNetwork.h"
#include "sdk/ads/LocalAdNetworkSettings.h"
#include "sdk/ads/MainThreadAdSubscription.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/Ad/AdPlacementSO.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// The one door to the ad SDK and the platform SDK (login, age compliance). Game code never
// touches an SDK: it calls these operations and listens to the events they turn callbacks
// into, always on the main thread.
class SDKManager final : public ManagerBase<SDKManager>, private Sdk::Ads::IAdListener {
public:
    static constexpr std::string_view kTypeName = "SDKManager";
    static constexpr int kSplashFetchTimeoutMilliseconds = 5000;

    // Ad side, set in the scene.
    bool isChinaMainLand = false;
    bool isOverSee = false;
    std::string adAppIdForCn, adAppKeyForCn;
    Engine::Ref<AdPlacementSO> AdPlacementSo;
    bool isChinaMainLandTest = false;
    bool isOpenDebug = false;
    std::string testAdAppIdForCn, testAdAppKeyForCn;
    std::string testPlacementID_RewardVedio_CN, testPlacementID_Intertitial_CN, testPlacementID_Banner_CN,
        testPlacementID_Splash_CN;
    // The local ad network's settings, used when no other network was given.
    Engine::Ref<Sdk::Ads::LocalAdNetworkSettings> adNetworkSettings;

    // Ad side, runtime.
    std::optional<std::string> _userID, _extraDta;
    bool _userRewardedVideoAsInterstitial = false;
    int screenWidth = 0;
    int _mBannerHeight = 0;

    // Uses network for every ad call from now on, in place of the local network.
    void SetAdNetwork(std::unique_ptr<Sdk::Ads::IAdNetwork> network);

    // Initialises the ad SDK and subscribes to its callbacks, once however often it runs.
    void InitAdSDK();
    void LoadRewardVideo(const std::string& placementId, std::optional<std::string> userID = std::nullopt,
                         std::optional<std::string> extraData = std::nullopt);
    // Shows the placement's video if one is ready, otherwise loads one and raises
    // "OnStartLoadingRewardVideo" with the placement id.
    void ShowRewardVideo(const std::string& placementId);
    bool IsRewardVideoReady(const std::string& placementId);
    void LoadInterstitial(const std::string& placementId, bool userRewardedVideoAsInterstitial = false);
    void ShowInterstitial(const std::string& placementId);
    bool IsInterstitialReady(const std::string& placementId);
    void LoadBanner(const std::string& placementId, int bannerHeight = 100);
    void ShowBanner(const std::string& placementId, bool isTopBanner = false);
    // The "isReady" value of the SDK's status text; false without it.
    bool IsBannerReady(const std::string& placementId);
    void HideBanner(const std::string& placementId);
    void ReShowBanner(const std::string& placementId);
    void RemoveBanner(const std::string& placementId);
    void LoadSplash(const std::string& placementId);
    void ShowSplash(const std::string& placementId);

    // When the game root starts.
    void Init() override;
    // When destroyed: stops listening to the SDKs.
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder<SDKManager>& type);

private:
    Sdk::Ads::IAdNetwork& AdNetwork();
    void SetAdCallBack();
    void RemoveAdCallBack();

    // Ad callbacks, on the main thread: each raises its event.
    void OnAdEvent(Sdk::Ads::AdKind kind, Sdk::Ads::AdCallback callback, const Sdk::Ads::AdEventRecord& record) override;
    void OnAdError(Sdk::Ads::AdKind kind, Sdk::Ads::AdCallback callback, const Sdk::Ads::AdErrorRecord& record) override;
    void OnRewardedVideoClosed(const Sdk::Ads::RewardedVideoCloseRecord& record) override;
    // Raises "OnSplashAdLoad", then shows a splash that came in time.
    void OnSplashAdLoad(const Sdk::Ads::AdEventRecord& record);

    std::unique_ptr<Sdk::Ads::IAdNetwork> adNetwork_;
    std::optional<Sdk::Ads::MainThreadAdSubscription> adCallbacks_;
};

} // namespace CorvoStudio::Frame::_02_Manager
