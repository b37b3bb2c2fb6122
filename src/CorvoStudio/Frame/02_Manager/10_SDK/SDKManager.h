#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/reflect/SecretText.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/run/Routine.h"
#include "sdk/account/IAccountService.h"
#include "sdk/account/LocalAccountSettings.h"
#include "sdk/ads/IAdNetwork.h"
#include "sdk/ads/LocalAdNetworkSettings.h"
#include "sdk/ads/MainThreadAdSubscription.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/AccountTask.h"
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
    std::string adAppIdForCn;
    Engine::SecretText adAppKeyForCn;
    Engine::Ref<AdPlacementSO> AdPlacementSo;
    bool isChinaMainLandTest = false;
    bool isOpenDebug = false;
    std::string testAdAppIdForCn;
    Engine::SecretText testAdAppKeyForCn;
    std::string testPlacementID_RewardVedio_CN, testPlacementID_Intertitial_CN, testPlacementID_Banner_CN,
        testPlacementID_Splash_CN;
    // The local ad network's settings, used when no other network was given.
    Engine::Ref<Sdk::Ads::LocalAdNetworkSettings> adNetworkSettings;

    // Ad side, runtime.
    std::optional<std::string> _userID, _extraDta;
    bool _userRewardedVideoAsInterstitial = false;
    int screenWidth = 0;
    int _mBannerHeight = 0;

    // Login side, set in the scene. The token is a secret: never logged or shown.
    std::string PallasClientId;
    Engine::SecretText PallasclientToken;
    bool isOpenPallasDebug = false;
    // The local account service's settings, used when no other service was given.
    Engine::Ref<Sdk::Account::LocalAccountSettings> accountSettings;

    // Uses network for every ad call from now on, in place of the local network.
    void SetAdNetwork(std::unique_ptr<Sdk::Ads::IAdNetwork> network);
    // Uses service for every login and compliance call from now on, in place of the local one.
    void SetAccountService(std::unique_ptr<Sdk::Account::IAccountService> service);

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

    // Registers the compliance callback and initialises the platform SDK for the region
    // isOverSee picks.
    void InitPallasSDK();
    // Logs in and records the account; raises "LoginSuccess", "LoginCanceled" or "LoginFail"
    // (nothing when no account came back). The task is done when the attempt has ended.
    std::shared_ptr<AccountTask> PallasStartLogin();
    // The account logged in now, or none, in the task once done.
    std::shared_ptr<AccountTask> PallasCheckLogin();
    void PallasStartCompliance(const std::string& userID);
    // Why the latest age check refused the player, in the SDK's words ("" when it gave none).
    const std::string& ComplianceRefusal() const { return complianceRefusal_; }
    // Logs out and forgets the account and its compliance pass.
    void PallasLogout();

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

    Sdk::Account::IAccountService& AccountService();
    // The login routine: waits for the SDK's answer, then records it and raises its event.
    Engine::Routine Login(std::shared_ptr<std::optional<Sdk::Account::AccountResult>> answer,
                          std::shared_ptr<AccountTask> task);
    // The compliance result, on the main thread: stores the pass, or the failure and raises it.
    void ComplianceCallback(int code, const std::string& s);

    std::unique_ptr<Sdk::Ads::IAdNetwork> adNetwork_;
    std::unique_ptr<Sdk::Account::IAccountService> accountService_;
    // This manager while it lives, for results handed over from the SDK's thread.
    std::shared_ptr<SDKManager*> self_ = std::make_shared<SDKManager*>(this);
    std::string complianceRefusal_;
    std::optional<Sdk::Ads::MainThreadAdSubscription> adCallbacks_;
};

} // namespace CorvoStudio::Frame::_02_Manager
