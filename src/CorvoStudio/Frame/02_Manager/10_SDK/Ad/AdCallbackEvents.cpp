/*
 * Translates an ad SDK callback into an event name taken from SDKConst. A constant table holds one
 * row for each supported pair of ad kind and callback, and AdCallbackEventName scans it from the
 * top for a row that matches both. The table is fixed at compile time, so a lookup depends on
 * nothing but its two arguments.
 */
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/Ad/AdCallbackEvents.h"

#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKConst.h"

namespace CorvoStudio::Frame::_02_Manager {
namespace {

using Sdk::Ads::AdCallback;
using Sdk::Ads::AdKind;

// One row of the table: kind and callback together form the key, and eventName is the result. The
// same callback appears under several kinds with a different constant for each, so neither half is
// enough to find a row. eventName is a view that owns no text, so it has to refer to a constant
// that lasts as long as the program.
struct CallbackEvent {
    AdKind kind;
    AdCallback callback;
    std::string_view eventName;
};

using C = SDKConst;
// Rows are grouped by kind, and the kinds differ in the callbacks they have: Rewarded has a row
// only for rewarded video, Impression and the two auto-refresh results only for banners,
// LoadTimedOut only for splash, and Shown only for interstitial and splash. The constants follow
// no common pattern, so they are listed and not built: SourceLoadStarted is
// OnRewardVedioStartLoadingADSource for rewarded video but OnBannerAdSourceAttemptEvent for a
// banner. Keep each pair unique, since a second row for the same pair would never be reached.
constexpr CallbackEvent kCallbackEvents[] = {
    {AdKind::RewardedVideo, AdCallback::SourceLoadStarted, C::OnRewardVedioStartLoadingADSource},
    {AdKind::RewardedVideo, AdCallback::SourceLoaded, C::OnRewardVedioFinishLoadingADSource},
    {AdKind::RewardedVideo, AdCallback::SourceLoadFailed, C::OnRewardVedioFailToLoadADSource},
    {AdKind::RewardedVideo, AdCallback::SourceBidStarted, C::OnRewardVedioStartBiddingADSource},
    {AdKind::RewardedVideo, AdCallback::SourceBidWon, C::OnRewardVedioFinishBiddingADSource},
    {AdKind::RewardedVideo, AdCallback::SourceBidFailed, C::OnRewardVedioFailBiddingADSource},
    {AdKind::RewardedVideo, AdCallback::Loaded, C::OnRewardVedioAdLoad},
    {AdKind::RewardedVideo, AdCallback::LoadFailed, C::OnRewardVedioAdLoadFail},
    {AdKind::RewardedVideo, AdCallback::VideoStarted, C::OnRewardVedioAdVideoStartEvent},
    {AdKind::RewardedVideo, AdCallback::VideoEnded, C::OnRewardVedioAdVideoEndEvent},
    {AdKind::RewardedVideo, AdCallback::VideoPlayFailed, C::OnRewardVedioAdVideoPlayFail},
    {AdKind::RewardedVideo, AdCallback::Clicked, C::OnRewardVedioAdClick},
    {AdKind::RewardedVideo, AdCallback::Rewarded, C::OnRewardVedioReward},
    {AdKind::RewardedVideo, AdCallback::Closed, C::OnRewardVedioAdVideoClosedEvent},

    {AdKind::Interstitial, AdCallback::SourceLoadStarted, C::OnInterstitialStartLoadingADSource},
    {AdKind::Interstitial, AdCallback::SourceLoaded, C::OnInterstitialFinishLoadingADSource},
    {AdKind::Interstitial, AdCallback::SourceLoadFailed, C::OnInterstitialFailToLoadADSource},
    {AdKind::Interstitial, AdCallback::SourceBidStarted, C::OnInterstitialStartBiddingADSource},
    {AdKind::Interstitial, AdCallback::SourceBidWon, C::OnInterstitialFinishBiddingADSource},
    {AdKind::Interstitial, AdCallback::SourceBidFailed, C::OnInterstitialFinishFailBiddingADSource},
    {AdKind::Interstitial, AdCallback::Loaded, C::OnInterstitialAdLoad},
    {AdKind::Interstitial, AdCallback::LoadFailed, C::OnInterstitialAdLoadFail},
    {AdKind::Interstitial, AdCallback::Shown, C::OnInterstitialAdShow},
    {AdKind::Interstitial, AdCallback::ShowFailed, C::OnInterstitialAdShowFail},
    {AdKind::Interstitial, AdCallback::VideoStarted, C::OnInterstitialAdVideoStart},
    {AdKind::Interstitial, AdCallback::VideoEnded, C::OnInterstitialAdVideoEnd},
    {AdKind::Interstitial, AdCallback::VideoPlayFailed, C::OnInterstitialAdVideoFailure},
    {AdKind::Interstitial, AdCallback::Clicked, C::OnInterstitialAdClick},
    {AdKind::Interstitial, AdCallback::Closed, C::OnInterstitialAdClose},

    {AdKind::Banner, AdCallback::SourceLoadStarted, C::OnBannerAdSourceAttemptEvent},
    {AdKind::Banner, AdCallback::SourceLoaded, C::OnBannerAdSourceFilledEvent},
    {AdKind::Banner, AdCallback::SourceLoadFailed, C::OnBannerAdSourceLoadFailureEvent},
    {AdKind::Banner, AdCallback::SourceBidStarted, C::OnBannerAdSourceBiddingAttemptEvent},
    {AdKind::Banner, AdCallback::SourceBidWon, C::OnBannerAdSourceBiddingFilledEvent},
    {AdKind::Banner, AdCallback::SourceBidFailed, C::OnBannerAdSourceBiddingFailureEvent},
    {AdKind::Banner, AdCallback::Loaded, C::OnBannerAdLoadEvent},
    {AdKind::Banner, AdCallback::LoadFailed, C::OnBannerAdLoadFailureEvent},
    {AdKind::Banner, AdCallback::Impression, C::OnBannerAdImpressEvent},
    {AdKind::Banner, AdCallback::AutoRefreshed, C::OnBannerAdAutoRefreshEvent},
    {AdKind::Banner, AdCallback::AutoRefreshFailed, C::OnBannerAdAutoRefreshFailureEvent},
    {AdKind::Banner, AdCallback::Clicked, C::OnBannerAdClickEvent},
    {AdKind::Banner, AdCallback::Closed, C::OnBannerAdCloseEvent},

    {AdKind::Splash, AdCallback::SourceLoadStarted, C::OnstartSplashLoadingADSource},
    {AdKind::Splash, AdCallback::SourceLoaded, C::OnfinishSplashLoadingADSource},
    {AdKind::Splash, AdCallback::SourceLoadFailed, C::OnfailSplashToLoadADSource},
    {AdKind::Splash, AdCallback::SourceBidStarted, C::OnstartSplashBiddingADSource},
    {AdKind::Splash, AdCallback::SourceBidWon, C::OnfinishSplashBiddingADSource},
    {AdKind::Splash, AdCallback::SourceBidFailed, C::OnfailSplashBiddingADSource},
    {AdKind::Splash, AdCallback::Loaded, C::OnSplashAdLoad},
    {AdKind::Splash, AdCallback::LoadFailed, C::OnSplashAdLoadFailed},
    {AdKind::Splash, AdCallback::LoadTimedOut, C::OnSplashAdLoadTimeout},
    {AdKind::Splash, AdCallback::Shown, C::OnSplashAdShow},
    {AdKind::Splash, AdCallback::Clicked, C::OnSplashAdClick},
    {AdKind::Splash, AdCallback::Closed, C::OnSplashAdClose},
};

} // namespace

// Banner with Closed stops at the row for OnBannerAdCloseEvent. Banner with Rewarded matches no
// row, so the loop runs to its end. The order of rows affects only how long the scan takes, as
// long as no pair is repeated.
std::string_view AdCallbackEventName(AdKind kind, AdCallback callback) {
    for (const CallbackEvent& entry : kCallbackEvents)
        if (entry.kind == kind && entry.callback == callback) return entry.eventName;
    // Nothing is logged for an unsupported pair; the empty view is the only sign of it.
    return {};
}

} // namespace CorvoStudio::Frame::_02_Manager
