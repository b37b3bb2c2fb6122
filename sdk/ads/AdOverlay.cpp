/*
 * Runs one ad from Play to Close: Play stores the callbacks and resets the clock, Update advances
 * it and fires the reward and end reports once each, and Close sends the last report and destroys
 * the object. Flags keep those reports from repeating, and each callback is tested before use
 * because Detach or the caller may have left it empty.
 */
#include "sdk/ads/AdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>

namespace Sdk::Ads {

void AdOverlay::Play(AdKind kind, float lengthSeconds, float rewardAfterSeconds, Reports reports) {
    kind_ = kind;
    lengthSeconds_ = lengthSeconds;
    rewardAfterSeconds_ = rewardAfterSeconds;
    elapsedSeconds_ = 0.0f;
    reports_ = std::move(reports);
    playing_ = true;
    rewarded_ = ended_ = closed_ = false;
    if (titleLabel) {
        titleLabel->text = kind == AdKind::RewardedVideo  ? rewardedVideoTitle
                           : kind == AdKind::Interstitial ? interstitialTitle
                                                          : splashTitle;
    }
    if (noteLabel) noteLabel->text = kind == AdKind::RewardedVideo ? rewardPendingNote : std::string();
    ShowSecondsLeft();
}

void AdOverlay::OnEnable() {
    if (closeBtn) closeListener_ = closeBtn->onClick.AddListener([this] { Close(); });
    if (adBody) bodyListener_ = adBody->onClick.AddListener([this] {
        if (reports_.clicked) reports_.clicked();
    });
}

void AdOverlay::OnDisable() {
    if (closeBtn) closeBtn->onClick.RemoveListener(closeListener_);
    if (adBody) adBody->onClick.RemoveListener(bodyListener_);
}

void AdOverlay::Update() {
    if (!playing_ || closed_) return;
    elapsedSeconds_ += Engine::Time::unscaledDeltaTime();
    // The reward is tested before the end, so a long frame that passes both times still reports
    // the reward first.
    if (kind_ == AdKind::RewardedVideo && !rewarded_ && elapsedSeconds_ >= rewardAfterSeconds_) {
        rewarded_ = true;
        if (noteLabel) noteLabel->text = rewardEarnedNote;
        if (reports_.rewarded) reports_.rewarded();
    }
    if (!ended_ && elapsedSeconds_ >= lengthSeconds_) {
        ended_ = true;
        if (reports_.ended) reports_.ended();
        if (kind_ == AdKind::Splash) Close();
    }
    ShowSecondsLeft();
}

void AdOverlay::Close() {
    if (closed_) return;
    // Set before the callback runs, so a nested or second close does nothing. The callbacks are
    // dropped afterwards, along with whatever they captured.
    closed_ = true;
    if (reports_.closed) reports_.closed(rewarded_);
    reports_ = {};
    Engine::Object::Destroy(gameObject());
}

void AdOverlay::ShowSecondsLeft() {
    if (!countdownLabel) return;
    const float left = lengthSeconds_ - elapsedSeconds_;
    // Rounded up, so 1.8 seconds left reads 2, and 0 appears only when the time is over.
    const int seconds = left > 0.0f ? static_cast<int>(std::ceil(left)) : 0;
    std::string text = secondsFormat;
    if (const size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, std::to_string(seconds));
    else text = std::to_string(seconds);
    countdownLabel->text = text;
}

} // namespace Sdk::Ads
