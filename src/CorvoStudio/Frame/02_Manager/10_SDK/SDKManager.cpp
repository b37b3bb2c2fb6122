/*
 * Passes game code's ad requests to one ad network object and turns that network's callbacks into
 * EventManager events. Requests reach the network through AdNetwork(), which builds the local one
 * on first use unless SetAdNetwork supplied another. The show calls for video, interstitial and
 * banner test readiness first and, when nothing is ready, start a load and return, so the caller
 * has to ask again later. A splash differs: its loaded callback shows it. InitAdSDK belongs before
 * these calls, because it makes the subscription and measures the width that banners use.
 */
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/Ad/AdCallbackEvents.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKConst.h"

namespace CorvoStudio::Frame::_02_Manager {

using Sdk::Ads::AdCallback;
using Sdk::Ads::AdErrorRecord;
using Sdk::Ads::AdEventRecord;
using Sdk::Ads::AdKind;

namespace {

// Callers name Payload explicitly, since the type selects the EventTrigger instantiation. Left to
// deduction, a close record or error record would go out under its own type instead of
// AdEventRecord.
template <class Payload> void Raise(std::string_view eventName, const Payload& payload) {
    if (EventManager* events = EventManager::Instance()) events->EventTrigger<Payload>(eventName, payload);
    else Engine::Log::Error("CorvoFramework: no EventManager; " + std::string(eventName) + " is lost");
}

} // namespace

void SDKManager::Reflect(Engine::TypeBuilder<SDKManager>& type) {
    using S = SDKManager;
    using Engine::kFieldTransient;
    // The fields without a flag are set in the scene; those with kFieldTransient are runtime
    // values that the methods below overwrite.
    type.Field("isChinaMainLand", &S::isChinaMainLand)
        .Field("isOverSee", &S::isOverSee)
        .Field("adAppIdForCn", &S::adAppIdForCn)
        .Field("adAppKeyForCn", &S::adAppKeyForCn)
        .Field("AdPlacementSo", &S::AdPlacementSo)
        .Field("isChinaMainLandTest", &S::isChinaMainLandTest)
        .Field("isOpenDebug", &S::isOpenDebug)
        .Field("testAdAppIdForCn", &S::testAdAppIdForCn)
        .Field("testAdAppKeyForCn", &S::testAdAppKeyForCn)
        .Field("testPlacementID_RewardVedio_CN", &S::testPlacementID_RewardVedio_CN)
        .Field("testPlacementID_Intertitial_CN", &S::testPlacementID_Intertitial_CN)
        .Field("testPlacementID_Banner_CN", &S::testPlacementID_Banner_CN)
        .Field("testPlacementID_Splash_CN", &S::testPlacementID_Splash_CN)
        .Field("adNetworkSettings", &S::adNetworkSettings)
        .Field("PallasClientId", &S::PallasClientId)
        .Field("PallasclientToken", &S::PallasclientToken)
        .Field("isOpenPallasDebug", &S::isOpenPallasDebug)
        .Field("accountSettings", &S::accountSettings)
        .Field("_userID", &S::_userID, kFieldTransient)
        .Field("_extraDta", &S::_extraDta, kFieldTransient)
        .Field("_userRewardedVideoAsInterstitial", &S::_userRewardedVideoAsInterstitial, kFieldTransient)
        .Field("screenWidth", &S::screenWidth, kFieldTransient)
        .Field("_mBannerHeight", &S::_mBannerHeight, kFieldTransient);
}

// Starts no SDK: InitAdSDK and InitPallasSDK have to be called separately.
void SDKManager::Init() { ManagerBase::Init(); }

// The shared slot is cleared first, so work already posted to the main thread with a copy of self_
// finds null and does nothing.
void SDKManager::OnDestroy() {
    *self_ = nullptr;
    // The subscription was built on a reference to the network, so it has to end before the
    // network is destroyed.
    RemoveAdCallBack();
    adNetwork_.reset();
    accountService_.reset();
}

// Ends the subscription to the old network before that network is destroyed. The new one has no
// subscription until InitAdSDK runs; a null argument makes the next AdNetwork() call build the
// local network.
void SDKManager::SetAdNetwork(std::unique_ptr<Sdk::Ads::IAdNetwork> network) {
    RemoveAdCallBack();
    adNetwork_ = std::move(network);
}

// The returned reference holds only until SetAdNetwork or OnDestroy, so callers fetch it anew
// instead of storing it.
Sdk::Ads::IAdNetwork& SDKManager::AdNetwork() {
    if (!adNetwork_) {
        if (!adNetworkSettings) Engine::Log::Warning("CorvoFramework: SDKManager has no ad network settings; using defaults");
        adNetwork_ = std::make_unique<Sdk::Ads::LocalAdNetwork>(adNetworkSettings ? adNetworkSettings->Config()
                                                                                   : Sdk::Ads::LocalAdNetworkConfig{});
    }
    return *adNetwork_;
}

void SDKManager::InitAdSDK() {
    Sdk::Ads::IAdNetwork& network = AdNetwork();
    if (isOpenDebug) network.SetDebugLog(true);
    // Without this flag the network gets neither Init nor a subscription, so no ad callback
    // becomes an event.
    if (isChinaMainLand) {
        if (isChinaMainLandTest) network.Init(testAdAppIdForCn, testAdAppKeyForCn.value);
        else network.Init(adAppIdForCn, adAppKeyForCn.value);
        SetAdCallBack();
    }
    // LoadBanner passes this width on; it is 0 until this line has run.
    screenWidth = Engine::Screen::widthPixels();
}

// Subscribing twice would raise every ad event twice (and pay every reward twice).
void SDKManager::SetAdCallBack() {
    // IAdListener is a private base, so the cast has to be made here inside the class; emplace
    // could not convert the object itself.
    if (!adCallbacks_) adCallbacks_.emplace(AdNetwork(), static_cast<Sdk::Ads::IAdListener&>(*this));
}

void SDKManager::RemoveAdCallBack() { adCallbacks_.reset(); }

// The two texts count only as a pair: with just one of them, neither is sent or remembered. A load
// without them leaves an earlier pair in place.
void SDKManager::LoadRewardVideo(const std::string& placementId, std::optional<std::string> userID,
                                 std::optional<std::string> extraData) {
    Sdk::Ads::IAdNetwork::TextExtras extras;
    if (userID && extraData) {
        // Copied into extras before the moves below empty the arguments.
        extras.emplace("UserId", *userID);
        extras.emplace("UserExtraData", *extraData);
        _userID = std::move(userID);
        _extraDta = std::move(extraData);
    }
    AdNetwork().LoadRewardedVideo(placementId, extras);
}

void SDKManager::ShowRewardVideo(const std::string& placementId) {
    if (IsRewardVideoReady(placementId)) {
        AdNetwork().ShowRewardedVideo(placementId);
        return;
    }
    // Repeats the last remembered pair, whichever placement it was first given for, so that the
    // reload carries the same user data.
    if (_userID && _extraDta) LoadRewardVideo(placementId, _userID, _extraDta);
    else LoadRewardVideo(placementId);
    Raise<std::string>(SDKConst::OnStartLoadingRewardVideo, placementId);
}

bool SDKManager::IsRewardVideoReady(const std::string& placementId) {
    return AdNetwork().IsRewardedVideoReady(placementId);
}

void SDKManager::LoadInterstitial(const std::string& placementId, bool userRewardedVideoAsInterstitial) {
    const Engine::Json extras{{"UseRewardedVideoAsInterstitial", userRewardedVideoAsInterstitial ? "1" : "0"}};
    // Remembered so that a reload from ShowInterstitial uses the same choice. It is one value for
    // all placements, and the latest load wins.
    _userRewardedVideoAsInterstitial = userRewardedVideoAsInterstitial;
    AdNetwork().LoadInterstitial(placementId, extras);
}

void SDKManager::ShowInterstitial(const std::string& placementId) {
    if (IsInterstitialReady(placementId)) {
        AdNetwork().ShowInterstitial(placementId);
        return;
    }
    LoadInterstitial(placementId, _userRewardedVideoAsInterstitial);
    Raise<std::string>(SDKConst::OnStartLoadingInterstitial, placementId);
}

bool SDKManager::IsInterstitialReady(const std::string& placementId) {
    return AdNetwork().IsInterstitialReady(placementId);
}

// The height is kept for reloads: after LoadBanner(id, 150), a ShowBanner that finds nothing ready
// loads again with 150. Call this before ShowBanner, as the stored height starts at 0 and the
// default of 100 applies only to an omitted argument.
void SDKManager::LoadBanner(const std::string& placementId, int bannerHeight) {
    _mBannerHeight = bannerHeight;
    AdNetwork().LoadBanner(placementId, Sdk::Ads::BannerSize{screenWidth, bannerHeight});
}

void SDKManager::ShowBanner(const std::string& placementId, bool isTopBanner) {
    if (!IsBannerReady(placementId)) {
        LoadBanner(placementId, _mBannerHeight);
        return;
    }
    AdNetwork().ShowBanner(placementId, isTopBanner ? Sdk::Ads::BannerPosition::Top : Sdk::Ads::BannerPosition::Bottom);
}

bool SDKManager::IsBannerReady(const std::string& placementId) {
    // The last argument turns parse exceptions off; malformed text gives a discarded value, which
    // the is_object test rejects.
    const Engine::Json status = Engine::Json::parse(AdNetwork().BannerStatus(placementId), nullptr, false);
    if (!status.is_object() || !status.contains("isReady")) return false;
    const Engine::Json& ready = status["isReady"];
    // Accepts several spellings: true, 1 and "true" all count as ready, while 0, "1" and null do
    // not.
    if (ready.is_boolean()) return ready.get<bool>();
    if (ready.is_number()) return ready.get<double>() != 0.0;
    if (ready.is_string()) return ready.get<std::string>() == "true";
    return false;
}

void SDKManager::HideBanner(const std::string& placementId) { AdNetwork().HideBanner(placementId); }
void SDKManager::ReShowBanner(const std::string& placementId) { AdNetwork().ReShowBanner(placementId); }
void SDKManager::RemoveBanner(const std::string& placementId) { AdNetwork().RemoveBanner(placementId); }

void SDKManager::LoadSplash(const std::string& placementId) {
    AdNetwork().LoadSplash(placementId, Engine::Json::object(), kSplashFetchTimeoutMilliseconds, "");
}

void SDKManager::ShowSplash(const std::string& placementId) {
    // When not ready, only the load starts here; OnSplashAdLoad calls back into this method once
    // the splash has loaded in time.
    if (!AdNetwork().IsSplashReady(placementId)) {
        LoadSplash(placementId);
        return;
    }
    AdNetwork().ShowSplash(placementId, Engine::Json::object());
}

void SDKManager::OnAdEvent(AdKind kind, AdCallback callback, const AdEventRecord& record) {
    // A loaded splash must also be shown, so it takes its own path instead of the plain event
    // below.
    if (kind == AdKind::Splash && callback == AdCallback::Loaded) return OnSplashAdLoad(record);
    const std::string_view eventName = AdCallbackEventName(kind, callback);
    // An empty name means that this pair of kind and callback has no event.
    if (eventName.empty()) {
        Engine::Log::Warning("CorvoFramework: the ad SDK made a " + std::string(Sdk::Ads::AdKindName(kind)) +
                             " callback that has no event; dropped");
        return;
    }
    Raise<AdEventRecord>(eventName, record);
}

// The rewarded video's play failure goes out as an event record: its listeners take that type.
void SDKManager::OnAdError(AdKind kind, AdCallback callback, const AdErrorRecord& record) {
    const std::string_view eventName = AdCallbackEventName(kind, callback);
    if (eventName.empty()) {
        Engine::Log::Warning("CorvoFramework: the ad SDK reported a " + std::string(Sdk::Ads::AdKindName(kind)) +
                             " failure that has no event: " + record.errorMessage);
        return;
    }
    if (kind == AdKind::RewardedVideo && callback == AdCallback::VideoPlayFailed)
        Raise<AdEventRecord>(eventName, record);
    else
        Raise<AdErrorRecord>(eventName, record);
}

// Only announces the closing; the reward hangs on the separate OnRewardVedioReward event.
void SDKManager::OnRewardedVideoClosed(const Sdk::Ads::RewardedVideoCloseRecord& record) {
    Raise<AdEventRecord>(SDKConst::OnRewardVedioAdVideoClosedEvent, record);
}

void SDKManager::OnSplashAdLoad(const AdEventRecord& record) {
    // Raised before the show, so listeners hear of the load first, and also for a splash that
    // timed out and is not shown.
    Raise<AdEventRecord>(SDKConst::OnSplashAdLoad, record);
    if (!record.isTimeout) ShowSplash(record.placementId);
}

} // namespace CorvoStudio::Frame::_02_Manager
