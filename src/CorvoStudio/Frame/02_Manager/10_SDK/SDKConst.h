#pragma once
#include "src/CorvoStudio/Frame/01_Base/NamedConst.h"

namespace CorvoStudio::Frame::_02_Manager {

// The ad events: SDKManager raises each one when the ad SDK makes the callback of that name.
// Payload: the SDK's event record, or its error record where marked; the two loading starts
// carry the placement id as a std::string.
struct SDKConst {
    // Rewarded video.
    CORVO_NAMED_CONST(OnStartLoadingRewardVideo); // a video was asked for before it was ready
    CORVO_NAMED_CONST(OnRewardVedioStartLoadingADSource);
    CORVO_NAMED_CONST(OnRewardVedioFinishLoadingADSource);
    CORVO_NAMED_CONST(OnRewardVedioFailToLoadADSource); // error record
    CORVO_NAMED_CONST(OnRewardVedioStartBiddingADSource);
    CORVO_NAMED_CONST(OnRewardVedioFinishBiddingADSource);
    CORVO_NAMED_CONST(OnRewardVedioFailBiddingADSource); // error record
    CORVO_NAMED_CONST(OnRewardVedioAdLoad);
    CORVO_NAMED_CONST(OnRewardVedioAdLoadFail); // error record
    CORVO_NAMED_CONST(OnRewardVedioAdVideoStartEvent);
    CORVO_NAMED_CONST(OnRewardVedioAdVideoEndEvent);
    CORVO_NAMED_CONST(OnRewardVedioAdVideoPlayFail);
    CORVO_NAMED_CONST(OnRewardVedioAdClick);
    CORVO_NAMED_CONST(OnRewardVedioReward); // the video was watched far enough: pay the reward
    CORVO_NAMED_CONST(OnRewardVedioAdVideoClosedEvent);

    // Interstitial.
    CORVO_NAMED_CONST(OnStartLoadingInterstitial); // an interstitial was asked for before it was ready
    CORVO_NAMED_CONST(OnInterstitialAdLoad);
    CORVO_NAMED_CONST(OnInterstitialAdLoadFail); // error record
    CORVO_NAMED_CONST(OnInterstitialAdShow);
    CORVO_NAMED_CONST(OnInterstitialAdClick);
    CORVO_NAMED_CONST(OnInterstitialAdClose);
    CORVO_NAMED_CONST(OnInterstitialAdShowFail); // error record
    CORVO_NAMED_CONST(OnInterstitialAdVideoStart);
    CORVO_NAMED_CONST(OnInterstitialAdVideoEnd);
    CORVO_NAMED_CONST(OnInterstitialAdVideoFailure); // error record
    CORVO_NAMED_CONST(OnInterstitialStartLoadingADSource);
    CORVO_NAMED_CONST(OnInterstitialFinishLoadingADSource);
    CORVO_NAMED_CONST(OnInterstitialFailToLoadADSource); // error record
    CORVO_NAMED_CONST(OnInterstitialStartBiddingADSource);
    CORVO_NAMED_CONST(OnInterstitialFinishBiddingADSource);
    CORVO_NAMED_CONST(OnInterstitialFinishFailBiddingADSource); // error record

    // Banner.
    CORVO_NAMED_CONST(OnBannerAdLoadEvent);
    CORVO_NAMED_CONST(OnBannerAdLoadFailureEvent); // error record
    CORVO_NAMED_CONST(OnBannerAdImpressEvent);
    CORVO_NAMED_CONST(OnBannerAdAutoRefreshEvent);
    CORVO_NAMED_CONST(OnBannerAdAutoRefreshFailureEvent); // error record
    CORVO_NAMED_CONST(OnBannerAdClickEvent);
    CORVO_NAMED_CONST(OnBannerAdCloseEvent);
    CORVO_NAMED_CONST(OnBannerAdSourceAttemptEvent);
    CORVO_NAMED_CONST(OnBannerAdSourceFilledEvent);
    CORVO_NAMED_CONST(OnBannerAdSourceLoadFailureEvent); // error record
    CORVO_NAMED_CONST(OnBannerAdSourceBiddingAttemptEvent);
    CORVO_NAMED_CONST(OnBannerAdSourceBiddingFilledEvent);
    CORVO_NAMED_CONST(OnBannerAdSourceBiddingFailureEvent); // error record

    // Splash.
    CORVO_NAMED_CONST(OnSplashAdLoad);
    CORVO_NAMED_CONST(OnSplashAdLoadFailed); // error record
    CORVO_NAMED_CONST(OnSplashAdLoadTimeout);
    CORVO_NAMED_CONST(OnSplashAdShow);
    CORVO_NAMED_CONST(OnSplashAdClose);
    CORVO_NAMED_CONST(OnSplashAdClick);
    CORVO_NAMED_CONST(OnstartSplashLoadingADSource);
    CORVO_NAMED_CONST(OnfinishSplashLoadingADSource);
    CORVO_NAMED_CONST(OnfailSplashToLoadADSource); // error record
    CORVO_NAMED_CONST(OnstartSplashBiddingADSource);
    CORVO_NAMED_CONST(OnfinishSplashBiddingADSource);
    CORVO_NAMED_CONST(OnfailSplashBiddingADSource); // error record
};

} // namespace CorvoStudio::Frame::_02_Manager
