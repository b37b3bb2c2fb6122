/*
 * Stands in for the ad SDK in tests. Requests are turned into lines of text in calls, which a test
 * compares in order, while readiness and banner status are answered from data the test fills in.
 * Nothing here makes a callback by itself: a load leaves its placement unready until the test
 * inserts it, and listeners hear something only when the test uses CallBack, which runs on a
 * second thread and returns once that thread has ended.
 */
#pragma once
#include "sdk/ads/IAdNetwork.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace SdkManagerTest {

// An ad SDK binding that notes every call as text and makes callbacks on demand from a
// thread of its own, as a real SDK does.
class FakeAdNetwork final : public Sdk::Ads::IAdNetwork {
public:
    // Holds requests only: the ready and status queries and the adding and removing of listeners
    // leave no entry, so a test need not list them.
    std::vector<std::string> calls;
    // Rewarded videos, interstitials and splashes share this one set, so an id inserted here is
    // ready for all three; banners go by bannerStatus instead.
    std::set<std::string> ready;                   // placements that answer ready
    std::map<std::string, std::string> bannerStatus; // status text by placement; "{}" when unset

    void SetDebugLog(bool enabled) override { calls.push_back(std::string("SetDebugLog ") + (enabled ? "on" : "off")); }
    void Init(const std::string& appId, const std::string& appKey) override { calls.push_back("Init " + appId + " " + appKey); }
    // Duplicates are kept on purpose of the count: a listener added twice makes ListenerCount 2
    // and hears each callback twice.
    void AddListener(Sdk::Ads::IAdListener* listener) override { listeners.push_back(listener); }
    void RemoveListener(Sdk::Ads::IAdListener* listener) override {
        // Takes out the first match only, and an unknown listener is ignored.
        if (auto found = std::find(listeners.begin(), listeners.end(), listener); found != listeners.end())
            listeners.erase(found);
    }

    void LoadRewardedVideo(const std::string& placementId, const TextExtras& extras) override {
        // The extras are written as JSON, so a load without any still ends in a visible "{}", as
        // in "LoadRewardedVideo rv {}".
        calls.push_back("LoadRewardedVideo " + placementId + " " + Engine::Json(extras).dump());
    }
    bool IsRewardedVideoReady(const std::string& placementId) override { return ready.contains(placementId); }
    void ShowRewardedVideo(const std::string& placementId) override { calls.push_back("ShowRewardedVideo " + placementId); }
    void LoadInterstitial(const std::string& placementId, const Engine::Json& extras) override {
        calls.push_back("LoadInterstitial " + placementId + " " + extras.dump());
    }
    bool IsInterstitialReady(const std::string& placementId) override { return ready.contains(placementId); }
    void ShowInterstitial(const std::string& placementId) override { calls.push_back("ShowInterstitial " + placementId); }
    void LoadBanner(const std::string& placementId, Sdk::Ads::BannerSize size) override {
        calls.push_back("LoadBanner " + placementId + " " + std::to_string(size.widthPixels) + "x" +
                        std::to_string(size.heightPixels));
    }
    std::string BannerStatus(const std::string& placementId) override {
        // The text goes back unparsed, so a test can also supply text that is not JSON.
        auto found = bannerStatus.find(placementId);
        return found == bannerStatus.end() ? "{}" : found->second;
    }
    void ShowBanner(const std::string& placementId, Sdk::Ads::BannerPosition position) override {
        calls.push_back("ShowBanner " + placementId + (position == Sdk::Ads::BannerPosition::Top ? " top" : " bottom"));
    }
    void ReShowBanner(const std::string& placementId) override { calls.push_back("ReShowBanner " + placementId); }
    void HideBanner(const std::string& placementId) override { calls.push_back("HideBanner " + placementId); }
    void RemoveBanner(const std::string& placementId) override { calls.push_back("RemoveBanner " + placementId); }
    void LoadSplash(const std::string& placementId, const Engine::Json& extras, int fetchTimeoutMilliseconds,
                    const std::string& defaultSourceConfig) override {
        // The quotes keep an empty source config visible at the end of the entry.
        calls.push_back("LoadSplash " + placementId + " " + extras.dump() + " " + std::to_string(fetchTimeoutMilliseconds) +
                        " \"" + defaultSourceConfig + "\"");
    }
    bool IsSplashReady(const std::string& placementId) override { return ready.contains(placementId); }
    void ShowSplash(const std::string& placementId, const Engine::Json& extras) override {
        calls.push_back("ShowSplash " + placementId + " " + extras.dump());
    }

    // Makes the callback on another thread, to every listener, and waits for it.
    void CallBack(const std::function<void(Sdk::Ads::IAdListener&)>& callback) {
        // The thread uses the callback and the listener list by reference, which holds because the
        // join comes before this method returns.
        std::thread sdkThread([&] {
            for (Sdk::Ads::IAdListener* listener : listeners) callback(*listener);
        });
        sdkThread.join();
    }
    size_t ListenerCount() const { return listeners.size(); }

private:
    // Borrowed pointers, called in the order they were added; a listener must stay alive until it
    // is removed or the last CallBack is over.
    std::vector<Sdk::Ads::IAdListener*> listeners;
};

} // namespace SdkManagerTest
