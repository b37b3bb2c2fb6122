#include "sdk/ads/LocalAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/reflect/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ads/AdOverlay.h"

#include <algorithm>

namespace Sdk::Ads {
namespace {

AdEventRecord MakeRecord(AdKind kind, const std::string& placementId, bool isTimeout = false) {
    AdEventRecord record;
    record.placementId = placementId;
    record.callbackInfo = Engine::Json{{"network", "local"}, {"adType", std::string(AdKindName(kind))}}.dump();
    record.isTimeout = isTimeout;
    return record;
}

AdErrorRecord MakeError(AdKind kind, const std::string& placementId, const std::string& code, const std::string& message) {
    AdErrorRecord record;
    // Assigning through the base reference fills just the shared part of the record; the error
    // fields follow.
    static_cast<AdEventRecord&>(record) = MakeRecord(kind, placementId);
    record.errorCode = code;
    record.errorMessage = message;
    return record;
}

std::function<void(IAdListener&)> Event(AdKind kind, AdCallback callback, const AdEventRecord& record) {
    return [kind, callback, record](IAdListener& listener) {
        listener.OnAdEvent(kind, callback, record);
    };
}

std::function<void(IAdListener&)> Error(AdKind kind, AdCallback callback, AdErrorRecord record) {
    return [kind, callback, record = std::move(record)](IAdListener& listener) {
        listener.OnAdError(kind, callback, record);
    };
}

} // namespace

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkConfig config) : config_(config.Checked()) {}

LocalAdNetwork::~LocalAdNetwork() {
    if (overlay_) {
        // The overlay's callbacks capture this network, so they are dropped before the overlay is
        // destroyed; otherwise its closing or a late click could still call into a dead object.
        overlay_->Detach();
        Engine::Object::Destroy(overlay_->gameObject());
    }
    for (auto& [placementId, view] : banners_)
        if (view.strip) Engine::Object::Destroy(view.strip);
}

void LocalAdNetwork::Init(const std::string& appId, const std::string& appKey) {
    if (appId.empty() || appKey.empty()) Engine::Log::Warning("LocalAdNetwork: initialised without an app id or key");
    initialised_ = true;
    Debug("initialised for app " + appId);
}

void LocalAdNetwork::AddListener(IAdListener* listener) {
    std::lock_guard lock(listenersMutex_);
    listeners_.push_back(listener);
}

void LocalAdNetwork::RemoveListener(IAdListener* listener) {
    std::lock_guard lock(listenersMutex_);
    // Searches from the back, so a listener added twice loses its latest entry: removing A from A,
    // B, A leaves A, B. A reverse iterator's base points one element further on, hence the step
    // before converting. An unknown listener changes nothing.
    if (auto found = std::find(listeners_.rbegin(), listeners_.rend(), listener); found != listeners_.rend())
        listeners_.erase(std::next(found).base());
}

void LocalAdNetwork::LoadRewardedVideo(const std::string& placementId, const TextExtras& extras) {
    StartLoad(AdKind::RewardedVideo, placementId, Engine::Json(extras));
}

bool LocalAdNetwork::IsRewardedVideoReady(const std::string& placementId) {
    return IsReady(AdKind::RewardedVideo, placementId);
}

void LocalAdNetwork::ShowRewardedVideo(const std::string& placementId) { Play(AdKind::RewardedVideo, placementId); }

void LocalAdNetwork::LoadInterstitial(const std::string& placementId, const Engine::Json& extras) {
    StartLoad(AdKind::Interstitial, placementId, extras);
}

bool LocalAdNetwork::IsInterstitialReady(const std::string& placementId) {
    return IsReady(AdKind::Interstitial, placementId);
}

void LocalAdNetwork::ShowInterstitial(const std::string& placementId) { Play(AdKind::Interstitial, placementId); }

void LocalAdNetwork::LoadBanner(const std::string& placementId, BannerSize size) {
    // Stored before the load and even if the load is ignored. A strip already on screen takes the
    // new size the next time ShowStrip runs.
    banners_[placementId].size = size;
    StartLoad(AdKind::Banner, placementId, Engine::Json{{"width", size.widthPixels}, {"height", size.heightPixels}});
}

std::string LocalAdNetwork::BannerStatus(const std::string& placementId) {
    return Engine::Json{{"isReady", IsReady(AdKind::Banner, placementId)}}.dump();
}

void LocalAdNetwork::ShowBanner(const std::string& placementId, BannerPosition position) {
    // Only looks at the ready state without using it up, so one loaded banner can be shown again,
    // for example at the other position.
    if (!IsReady(AdKind::Banner, placementId)) {
        Engine::Log::Warning("LocalAdNetwork: no banner is loaded for \"" + placementId + "\"; nothing shown");
        return;
    }
    BannerView& view = banners_[placementId];
    view.position = position;
    ShowStrip(placementId, view);
}

void LocalAdNetwork::ReShowBanner(const std::string& placementId) {
    auto found = banners_.find(placementId);
    // Works only after ShowBanner has made a strip, and reuses the position given then.
    if (found == banners_.end() || !found->second.strip) return;
    ShowStrip(placementId, found->second);
}

void LocalAdNetwork::HideBanner(const std::string& placementId) {
    auto found = banners_.find(placementId);
    if (found != banners_.end() && found->second.strip) found->second.strip->SetActive(false);
}

void LocalAdNetwork::RemoveBanner(const std::string& placementId) {
    auto found = banners_.find(placementId);
    if (found == banners_.end()) return;
    // Remembered before the entry is erased, because Closed is reported only if a strip existed; a
    // hidden strip counts too.
    const bool wasShown = static_cast<bool>(found->second.strip);
    if (wasShown) Engine::Object::Destroy(found->second.strip);
    banners_.erase(found);
    // The placement has to be loaded again before ShowBanner will accept it.
    SetState(AdKind::Banner, placementId, AdState::Empty);
    if (wasShown) DeliverLater(0.0f, Event(AdKind::Banner, AdCallback::Closed, MakeRecord(AdKind::Banner, placementId)));
}

void LocalAdNetwork::LoadSplash(const std::string& placementId, const Engine::Json& extras, int fetchTimeoutMilliseconds,
                                const std::string& /*defaultSourceConfig*/) {
    StartLoad(AdKind::Splash, placementId, extras, fetchTimeoutMilliseconds);
}

bool LocalAdNetwork::IsSplashReady(const std::string& placementId) { return IsReady(AdKind::Splash, placementId); }

void LocalAdNetwork::ShowSplash(const std::string& placementId, const Engine::Json& /*extras*/) {
    Play(AdKind::Splash, placementId);
}

void LocalAdNetwork::StartLoad(AdKind kind, const std::string& placementId, const Engine::Json& extras,
                               std::optional<int> fetchTimeoutMilliseconds) {
    if (!initialised_) {
        Engine::Log::Warning("LocalAdNetwork: not initialised; the " + std::string(AdKindName(kind)) + " load of \"" +
                             placementId + "\" is ignored");
        return;
    }
    {
        std::lock_guard lock(statesMutex_);
        // The key includes the kind, so the same placement id can be loaded separately as, say, a
        // splash and an interstitial.
        AdState& state = states_[{kind, placementId}];
        if (state == AdState::Loading) return; // its result is on the way
        if (state == AdState::Ready) {
            // A ready ad is not loaded again; the caller just gets another Loaded. DeliverLater
            // only queues the call, so no listener runs while statesMutex_ is held.
            DeliverLater(0.0f, Event(kind, AdCallback::Loaded, MakeRecord(kind, placementId)));
            return;
        }
        state = AdState::Loading;
    }
    Debug("loading " + std::string(AdKindName(kind)) + " \"" + placementId + "\" with " + extras.dump());
    // Drawn here and not in the job, which keeps the random generator off the worker thread.
    const bool filled = Filled();
    const float delaySeconds = config_.loadDelaySeconds;
    // With a 2 second delay and a 1500 ms time-out, 2000 > 1500, so LoadTimedOut goes out at 1.5
    // seconds. The load still runs on, and if filled its Loaded follows at 2 seconds with
    // isTimeout set. Equal times do not count as late, and kinds loaded without a time-out skip
    // this.
    const bool timedOut = fetchTimeoutMilliseconds && delaySeconds * 1000.0f > static_cast<float>(*fetchTimeoutMilliseconds);
    if (timedOut) {
        DeliverLater(static_cast<float>(*fetchTimeoutMilliseconds) / 1000.0f,
                     Event(kind, AdCallback::LoadTimedOut, MakeRecord(kind, placementId, true)));
    }
    // The job already runs on the worker, so it calls Deliver directly and its callbacks go out in
    // the order written.
    worker_.RunAfter(delaySeconds, [this, kind, placementId, filled, timedOut] {
        Deliver(Event(kind, AdCallback::SourceLoadStarted, MakeRecord(kind, placementId)));
        if (filled) {
            // The state changes before the callbacks, so whoever reacts to Loaded finds the ad
            // ready, and a retry after LoadFailed is not dropped as still loading.
            SetState(kind, placementId, AdState::Ready);
            Deliver(Event(kind, AdCallback::SourceLoaded, MakeRecord(kind, placementId)));
            Deliver(Event(kind, AdCallback::Loaded, MakeRecord(kind, placementId, timedOut)));
        } else {
            SetState(kind, placementId, AdState::Empty);
            const AdErrorRecord noFill = MakeError(kind, placementId, "no_fill", "the local network had no ad to give");
            Deliver(Error(kind, AdCallback::SourceLoadFailed, noFill));
            Deliver(Error(kind, AdCallback::LoadFailed, noFill));
        }
    });
}

bool LocalAdNetwork::IsReady(AdKind kind, const std::string& placementId) {
    std::lock_guard lock(statesMutex_);
    const auto found = states_.find({kind, placementId});
    return found != states_.end() && found->second == AdState::Ready;
}

// Tests and clears the state under one lock, so each load pays for at most one showing and the
// worker cannot change the state in between.
bool LocalAdNetwork::TakeReady(AdKind kind, const std::string& placementId) {
    std::lock_guard lock(statesMutex_);
    const auto found = states_.find({kind, placementId});
    if (found == states_.end() || found->second != AdState::Ready) return false;
    found->second = AdState::Empty;
    return true;
}

void LocalAdNetwork::SetState(AdKind kind, const std::string& placementId, AdState state) {
    std::lock_guard lock(statesMutex_);
    states_[{kind, placementId}] = state;
}

void LocalAdNetwork::Play(AdKind kind, const std::string& placementId) {
    // overlay_ is set further down and not reset when the ad closes, so this test depends on it
    // turning false once the overlay is destroyed. This check and the next come before TakeReady,
    // so a refusal here leaves the loaded ad ready for another try.
    if (overlay_) return ReportCannotPlay(kind, placementId, "busy", "another ad is on screen");
    Engine::GameObject* overlayTemplate = config_.videoOverlay.Get();
    if (!overlayTemplate) return ReportCannotPlay(kind, placementId, "no_player", "the network has no video overlay");
    if (!TakeReady(kind, placementId))
        return ReportCannotPlay(kind, placementId, "not_ready", "nothing is loaded for this placement");
    Engine::GameObject* shown = Engine::Instantiate(overlayTemplate);
    auto* overlay = shown ? shown->GetComponent<AdOverlay>() : nullptr;
    if (!overlay) {
        if (shown) Engine::Object::Destroy(shown);
        return ReportCannotPlay(kind, placementId, "no_player", "the video overlay has no AdOverlay");
    }
    overlay_ = overlay;
    const AdEventRecord record = MakeRecord(kind, placementId);
    AdOverlay::Reports reports;
    // The overlay calls these on the main thread. Each one only queues a delivery, so the
    // listeners run on the worker and cannot hold up the frame.
    reports.clicked = [this, kind, record] { DeliverLater(0.0f, Event(kind, AdCallback::Clicked, record)); };
    reports.ended = [this, kind, record] { DeliverLater(0.0f, Event(kind, AdCallback::VideoEnded, record)); };
    if (kind == AdKind::RewardedVideo) {
        reports.rewarded = [this, record] {
            DeliverLater(0.0f, Event(AdKind::RewardedVideo, AdCallback::Rewarded, record));
        };
        // A rewarded video closes through its own listener method, which carries whether the
        // reward was earned; the other kinds send a plain Closed event.
        reports.closed = [this, record](bool isRewarded) {
            RewardedVideoCloseRecord closing;
            static_cast<AdEventRecord&>(closing) = record;
            closing.isRewarded = isRewarded;
            DeliverLater(0.0f, [closing](IAdListener& listener) { listener.OnRewardedVideoClosed(closing); });
        };
    } else {
        reports.closed = [this, kind, record](bool) { DeliverLater(0.0f, Event(kind, AdCallback::Closed, record)); };
    }
    if (kind == AdKind::Splash) reports.ended = nullptr; // a splash is no video
    // The opening callbacks differ by kind: a rewarded video gets VideoStarted, a splash gets
    // Shown, and an interstitial gets both. They are queued before the overlay starts, ahead of
    // anything it reports.
    if (kind != AdKind::RewardedVideo) DeliverLater(0.0f, Event(kind, AdCallback::Shown, record));
    if (kind != AdKind::Splash) DeliverLater(0.0f, Event(kind, AdCallback::VideoStarted, record));
    const float lengthSeconds = kind == AdKind::RewardedVideo  ? config_.rewardedVideoSeconds
                                : kind == AdKind::Interstitial ? config_.interstitialSeconds
                                                               : config_.splashSeconds;
    overlay->Play(kind, lengthSeconds, config_.rewardAfterSeconds, std::move(reports));
    Debug("showing " + std::string(AdKindName(kind)) + " \"" + placementId + "\"");
}

// Picks the failure callback that fits the kind; a splash that cannot be shown reports LoadFailed.
// Banners do not go through Play, so their case only completes the switch.
void LocalAdNetwork::ReportCannotPlay(AdKind kind, const std::string& placementId, const std::string& code,
                                      const std::string& message) {
    Debug("cannot show " + std::string(AdKindName(kind)) + " \"" + placementId + "\": " + message);
    const AdErrorRecord error = MakeError(kind, placementId, code, message);
    switch (kind) {
    case AdKind::RewardedVideo: DeliverLater(0.0f, Error(kind, AdCallback::VideoPlayFailed, error)); break;
    case AdKind::Interstitial: DeliverLater(0.0f, Error(kind, AdCallback::ShowFailed, error)); break;
    case AdKind::Banner:
    case AdKind::Splash: DeliverLater(0.0f, Error(kind, AdCallback::LoadFailed, error)); break;
    }
}

// Creates the strip on first use, then activates and places it again on each call, so showing and
// re-showing share this path and both queue an Impression.
void LocalAdNetwork::ShowStrip(const std::string& placementId, BannerView& view) {
    if (!view.strip) {
        Engine::GameObject* stripTemplate = config_.banner.Get();
        if (!stripTemplate) {
            Engine::Log::Warning("LocalAdNetwork: the network has no banner strip; nothing shown");
            return;
        }
        view.strip = Engine::Instantiate(stripTemplate);
    }
    view.strip->SetActive(true);
    Engine::Transform* strip = view.strip->transform()->Find("Strip");
    // Without a child named "Strip" that has a RectTransform, the layout is skipped, but the strip
    // is still activated and the Impression still reported.
    if (auto* rect = strip ? strip->gameObject()->GetComponent<Engine::RectTransform>() : nullptr) {
        const bool top = view.position == BannerPosition::Top;
        // One point serves as both anchors and the pivot: (0.5, 1) for the top or (0.5, 0) for the
        // bottom. With no offset, the strip sits centred against that edge.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, top ? 1.0f : 0.0f};
        rect->anchoredPosition = {0.0f, 0.0f};
        rect->sizeDelta = {static_cast<float>(view.size.widthPixels), static_cast<float>(view.size.heightPixels)};
    }
    DeliverLater(0.0f, Event(AdKind::Banner, AdCallback::Impression, MakeRecord(AdKind::Banner, placementId)));
}

// A rate of 0.25 fills when the draw falls below 0.25, about one load in four. Rates at or beyond
// 0 and 1 are settled without a draw, so those results are certain.
bool LocalAdNetwork::Filled() {
    if (config_.fillRate >= 1.0f) return true;
    if (config_.fillRate <= 0.0f) return false;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(fillChance_) < config_.fillRate;
}

void LocalAdNetwork::Debug(const std::string& line) const {
    if (debugLog_) Engine::Log::Info("LocalAdNetwork: " + line);
}

void LocalAdNetwork::Deliver(const Delivery& delivery) {
    // The lock is held through every call, which is what makes RemoveListener wait for a running
    // callback. A listener must therefore not add or remove listeners from inside its callback:
    // the lock is taken and the list is being walked.
    std::lock_guard lock(listenersMutex_);
    for (IAdListener* listener : listeners_) delivery(*listener);
}

// Even a zero delay goes through the worker, so a listener is not called from within the game's
// own call. The job uses this object, so the worker has to stop before the listener list and its
// mutex are destroyed.
void LocalAdNetwork::DeliverLater(float delaySeconds, Delivery delivery) {
    worker_.RunAfter(delaySeconds, [this, delivery = std::move(delivery)] { Deliver(delivery); });
}

} // namespace Sdk::Ads
