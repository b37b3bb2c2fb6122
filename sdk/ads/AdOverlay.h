#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdRecords.h"

#include <functional>
#include <string>
#include <string_view>

namespace Sdk::Ads {

// The local network's full-screen player: a countdown "video" (or splash) over the game with
// a close button. It reports, on the main thread, the reward once watched far enough, the end
// of the countdown, clicks on the ad, and its closing; a splash closes itself at its end.
class AdOverlay final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "AdOverlay";

    struct Reports {
        std::function<void()> rewarded;
        std::function<void()> ended;
        std::function<void()> clicked;
        std::function<void(bool isRewarded)> closed;
    };

    // Set in the prefab.
    Engine::Ref<Engine::Text> titleLabel, countdownLabel, noteLabel;
    Engine::Ref<Engine::Button> closeBtn, adBody;
    std::string rewardedVideoTitle, interstitialTitle, splashTitle;
    std::string rewardPendingNote, rewardEarnedNote;
    std::string secondsFormat; // "{}" stands for the whole seconds left

    // Starts the countdown. rewardAfterSeconds is ignored for anything but a rewarded video.
    void Play(AdKind kind, float lengthSeconds, float rewardAfterSeconds, Reports reports);
    // Forgets the reports, so nothing reaches a network that is going away.
    void Detach() { reports_ = {}; }
    bool IsRewarded() const { return rewarded_; }

    // When enabled: wires the close button and the ad body.
    void OnEnable() override;
    // When disabled: unwires them.
    void OnDisable() override;
    // Every frame while playing: counts down in unscaled time.
    void Update() override;

    static void Reflect(Engine::TypeBuilder<AdOverlay>& type) {
        type.Field("titleLabel", &AdOverlay::titleLabel)
            .Field("countdownLabel", &AdOverlay::countdownLabel)
            .Field("noteLabel", &AdOverlay::noteLabel)
            .Field("closeBtn", &AdOverlay::closeBtn)
            .Field("adBody", &AdOverlay::adBody)
            .Field("rewardedVideoTitle", &AdOverlay::rewardedVideoTitle)
            .Field("interstitialTitle", &AdOverlay::interstitialTitle)
            .Field("splashTitle", &AdOverlay::splashTitle)
            .Field("rewardPendingNote", &AdOverlay::rewardPendingNote)
            .Field("rewardEarnedNote", &AdOverlay::rewardEarnedNote)
            .Field("secondsFormat", &AdOverlay::secondsFormat);
    }

private:
    void Close();
    void ShowSecondsLeft();

    AdKind kind_ = AdKind::RewardedVideo;
    float lengthSeconds_ = 0.0f;
    float rewardAfterSeconds_ = 0.0f;
    float elapsedSeconds_ = 0.0f;
    bool playing_ = false;
    bool rewarded_ = false;
    bool ended_ = false;
    bool closed_ = false;
    Reports reports_;
    int closeListener_ = -1;
    int bodyListener_ = -1;
};

} // namespace Sdk::Ads
