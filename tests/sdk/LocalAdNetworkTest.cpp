/*
 * Checks which callbacks LocalAdNetwork gives, and in what order, when ads are loaded, shown and
 * closed, and how its settings are repaired. The network calls from another thread; the fixture's
 * MainThreadAdSubscription queues those calls, and running frames hands them to a recording
 * listener. Tests therefore wait for a total number of entries before comparing the list, and skip
 * the first three when a load came before. The network must be initialised before it loads
 * anything, and the subscription must end before the network does.
 */
#include "SdkTestSupport.h"

#include "engine/core/Log.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/ads/MainThreadAdSubscription.h"

#include <cmath>
#include <gmock/gmock.h>
#include <limits>
#include <mutex>
#include <vector>

namespace {

using namespace Sdk::Ads;
using ::testing::ElementsAre;

// Notes every callback as "Callback placement" (closings with their rewarded flag) and
// whether it ran on the thread that made the listener.
class RecordingListener final : public IAdListener {
public:
    // A late ad gets " timeout" added, as in "Loaded sp timeout". Errors end with their code
    // instead, as in "LoadFailed rv no_fill".
    void OnAdEvent(AdKind, AdCallback callback, const AdEventRecord& record) override {
        Note(std::string(AdCallbackName(callback)) + " " + record.placementId + (record.isTimeout ? " timeout" : ""));
    }
    void OnAdError(AdKind, AdCallback callback, const AdErrorRecord& record) override {
        Note(std::string(AdCallbackName(callback)) + " " + record.placementId + " " + record.errorCode);
    }
    void OnRewardedVideoClosed(const RewardedVideoCloseRecord& record) override {
        Note("Closed " + record.placementId + (record.isRewarded ? " rewarded" : " unrewarded"));
    }

    // Returns a copy, so a test can go through it without the lock while callbacks may still be
    // adding entries.
    std::vector<std::string> Entries() {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    size_t Count() { return Entries().size(); }
    // Once false it stays false. It is also true when nothing has been called yet, so it means
    // something only after a test has waited for entries.
    bool AllOnMakingThread() {
        std::lock_guard lock(mutex_);
        return allOnMakingThread_;
    }

private:
    // Every callback ends here, on whatever thread it came. The entry and the thread flag change
    // under one lock, so a reader who sees the entry also sees its effect on the flag.
    void Note(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
        if (std::this_thread::get_id() != makingThread_) allOnMakingThread_ = false;
    }

    std::mutex mutex_;
    std::vector<std::string> entries_;
    std::thread::id makingThread_ = std::this_thread::get_id();
    bool allOnMakingThread_ = true;
};

// Times are short and keep their order: the reward falls at 0.5 s, half-way through a 1 s video.
// The prefabs are loaded on each call, inside a test, and so after SetUp has reset the engine and
// registered its types.
LocalAdNetworkConfig InstantConfig() {
    LocalAdNetworkConfig config;
    config.loadDelaySeconds = 0.0f;
    config.rewardedVideoSeconds = 1.0f;
    config.rewardAfterSeconds = 0.5f;
    config.interstitialSeconds = 0.5f;
    config.splashSeconds = 0.2f;
    config.videoOverlay = Engine::AssetDatabase::LoadPrefab("prefabs/sdk/AdVideoOverlay");
    config.banner = Engine::AssetDatabase::LoadPrefab("prefabs/sdk/AdBanner");
    return config;
}

class LocalAdNetworkTest : public SdkTest::SdkFixture {
protected:
    // A network initialised and listened to through the main-thread hand-over.
    LocalAdNetwork* MakeNetwork(const LocalAdNetworkConfig& config) {
        // Meant to be called once per test, because the subscription refers to the network it was
        // made with. The returned pointer is valid until TearDown.
        network_ = std::make_unique<LocalAdNetwork>(config);
        network_->Init("app", "key");
        subscription = std::make_unique<MainThreadAdSubscription>(*network_, listener);
        return network_.get();
    }
    void TearDown() override {
        // The subscription refers to the network, so it has to go first. Both go before the engine
        // is reset.
        subscription.reset();
        network_.reset();
        SdkFixture::TearDown();
    }

    // Declared before the subscription that calls it, so that it outlives it in any case.
    RecordingListener listener;
    std::unique_ptr<LocalAdNetwork> network_;
    std::unique_ptr<MainThreadAdSubscription> subscription;
};

// A load reports three times, twice for the source and once for the placement. Readiness belongs
// to a single placement, so "other" stays unready.
TEST_F(LocalAdNetworkTest, LoadReportsInOrderOnTheMainThreadAndMakesThePlacementReady) {
    LocalAdNetwork* network = MakeNetwork(InstantConfig());
    network->LoadRewardedVideo("rv", {});
    ASSERT_TRUE(RunFramesUntil([&] { return listener.Count() == 3; }));
    EXPECT_THAT(listener.Entries(), ElementsAre("SourceLoadStarted rv", "SourceLoaded rv", "Loaded rv"));
    EXPECT_TRUE(listener.AllOnMakingThread());
    EXPECT_TRUE(network->IsRewardedVideoReady("rv"));
    EXPECT_FALSE(network->IsRewardedVideoReady("other"));
}

TEST_F(LocalAdNetworkTest, CallbacksComeFromAnotherThread) {
    LocalAdNetwork* network = MakeNetwork(InstantConfig());
    RecordingListener direct;
    // This listener bypasses the subscription and is called straight from the network's thread,
    // which shows why the hand-over is needed.
    network->AddListener(&direct);
    network->LoadInterstitial("it", Engine::Json::object());
    ASSERT_TRUE(RunFramesUntil([&] { return direct.Count() == 3; }));
    EXPECT_FALSE(direct.AllOnMakingThread());
    // The network lives until TearDown but this listener only until the end of the test, so the
    // network must let go of its pointer here.
    network->RemoveListener(&direct);
}

TEST_F(LocalAdNetworkTest, NoFillFailsTheLoad) {
    LocalAdNetworkConfig config = InstantConfig();
    // A fill rate of zero makes every load fail. The count is still three, with the same no_fill
    // code given for the source and then for the placement.
    config.fillRate = 0.0f;
    LocalAdNetwork* network = MakeNetwork(config);
    network->LoadRewardedVideo("rv", {});
    ASSERT_TRUE(RunFramesUntil([&] { return listener.Count() == 3; }));
    EXPECT_THAT(listener.Entries(),
                ElementsAre("SourceLoadStarted rv", "SourceLoadFailed rv no_fill", "LoadFailed rv no_fill"));
    EXPECT_FALSE(network->IsRewardedVideoReady("rv"));
}

TEST_F(LocalAdNetworkTest, AnUninitialisedNetworkLoadsNothing) {
    // Made here rather than by MakeNetwork, which would call Init.
    LocalAdNetwork network(InstantConfig());
    RecordingListener direct;
    network.AddListener(&direct);
    network.LoadRewardedVideo("rv", {});
    RunFrames(5);
    // Nothing can be waited for when no callback is expected, so frames and 20 ms of real time
    // give a wrong one the chance to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(direct.Count(), 0u);
    EXPECT_FALSE(network.IsRewardedVideoReady("rv"));
    network.RemoveListener(&direct);
}

// Showing without a load gives a single callback with the code not_ready, and no overlay is
// opened.
TEST_F(LocalAdNetworkTest, ShowingWhatIsNotLoadedIsAPlayFailure) {
    LocalAdNetwork* network = MakeNetwork(InstantConfig());
    network->ShowRewardedVideo("rv");
    ASSERT_TRUE(RunFramesUntil([&] { return listener.Count() == 1; }));
    EXPECT_THAT(listener.Entries(), ElementsAre("VideoPlayFailed rv not_ready"));
    EXPECT_EQ(Engine::GameObject::Find("AdVideoOverlay"), nullptr);
}

TEST_F(LocalAdNetworkTest, AWatchedVideoRewardsOnceAndClosesRewarded) {
    LocalAdNetwork* network = MakeNetwork(InstantConfig());
    network->LoadRewardedVideo("rv", {});
    ASSERT_TRUE(RunFramesUntil([&] { return network->IsRewardedVideoReady("rv"); }));
    // Readiness can be seen before the queued callbacks have been delivered. Waiting for all three
    // keeps the counts of 6 and 7 below in step.
    ASSERT_TRUE(RunFramesUntil([&] { return listener.Count() == 3; }));
    network->ShowRewardedVideo("rv");
    ASSERT_NE(Engine::GameObject::Find("AdVideoOverlay"), nullptr);
    EXPECT_FALSE(network->IsRewardedVideoReady("rv")) << "a shown video is used up";
    RunFrames(70); // 1.4 s of a 1 s video
    // Three load entries plus started, rewarded and ended make six. The video stays open after its
    // end, and the seventh entry comes only from the close button.
    ASSERT_TRUE(RunFramesUntil([&] { return listener.Count() == 6; }));
    Click("AdVideoOverlay/CloseBtn");
    ASSERT_TRUE(RunFramesUntil([&] { return listener.Count() == 7; }));
    const std::vector<std::string> entries = listener.Entries();
    EXPECT_THAT(std::vector<std::string>(entries.begin() + 3, entries.end()),
                ElementsAre("VideoStarted rv", "Rewarded rv", "VideoEnded rv", "Closed rv rewarded"));
    RunFrames(1);
    EXPECT_EQ(Engine::GameObject::Find("AdVideoOverlay"), nullptr);
}

TEST_F(LocalAdNetworkTest, AVideoClosedEarlyPaysNothing) {
    LocalAdNetwork* network = MakeNetwork(InstantConfig());
    network->LoadRewardedVideo("rv", {});
    ASSERT_TRUE(RunFramesUntil([&] { return listener.Count() == 3; }));
    network->ShowRewardedVideo("rv");
    RunFrames(10); // 0.2 s, before the reward at 0.5 s
    Click("AdVideoOverlay/CloseBtn");
    // Only two entries follow the three of the load. A close before the reward time gives neither
    // Rewarded nor VideoEnded, and the closing itself says unrewarded.
    ASSERT_TRUE(RunFramesUntil([&] { return listener.Count() == 5; }));
    const std::vector<std::string> entries = listener.Entries();
    EXPECT_THAT(std::vector<std::string>(entries.begin() + 3, entries.end()),
                ElementsAre("VideoStarted rv", "Closed rv unrewarded"));
}

// The fetch may take 10 ms but the load takes 200 ms, so the time-out is reported first. The load
// still runs to its end, and its last callback is marked as late, which makes four entries instead
// of three.
TEST_F(LocalAdNetworkTest, ASplashThatMissesItsFetchTimeOutSaysSo) {
    LocalAdNetworkConfig config = InstantConfig();
    config.loadDelaySeconds = 0.2f;
    LocalAdNetwork* network = MakeNetwork(config);
    network->LoadSplash("sp", Engine::Json::object(), 10, "");
    ASSERT_TRUE(RunFramesUntil([&] { return listener.Count() == 4; }));
    EXPECT_THAT(listener.Entries(),
                ElementsAre("LoadTimedOut sp timeout", "SourceLoadStarted sp", "SourceLoaded sp", "Loaded sp timeout"));
}

TEST_F(LocalAdNetworkTest, ASplashShowsAndClosesItself) {
    LocalAdNetwork* network = MakeNetwork(InstantConfig());
    // 5000 ms is ample for a load without delay, so this one gives the usual three entries and no
    // time-out.
    network->LoadSplash("sp", Engine::Json::object(), 5000, "");
    ASSERT_TRUE(RunFramesUntil([&] { return listener.Count() == 3; }));
    network->ShowSplash("sp", Engine::Json::object());
    RunFrames(15); // 0.3 s of a 0.2 s splash
    ASSERT_TRUE(RunFramesUntil([&] { return listener.Count() == 5; }));
    const std::vector<std::string> entries = listener.Entries();
    EXPECT_THAT(std::vector<std::string>(entries.begin() + 3, entries.end()), ElementsAre("Shown sp", "Closed sp"));
}

TEST_F(LocalAdNetworkTest, ABannerReportsReadinessAndShowsAStrip) {
    LocalAdNetwork* network = MakeNetwork(InstantConfig());
    // The status is JSON text, so it is parsed before comparing, and spacing does not matter. A
    // placement that was never loaded reports false rather than failing.
    EXPECT_EQ(Engine::Json::parse(network->BannerStatus("bn")), Engine::Json({{"isReady", false}}));
    network->LoadBanner("bn", BannerSize{540, 80});
    ASSERT_TRUE(RunFramesUntil([&] { return listener.Count() == 3; }));
    EXPECT_EQ(Engine::Json::parse(network->BannerStatus("bn")), Engine::Json({{"isReady", true}}));
    network->ShowBanner("bn", BannerPosition::Top);
    ASSERT_NE(Engine::GameObject::Find("AdBanner/Strip"), nullptr);
    network->HideBanner("bn");
    // Hiding takes the strip away at once, with no frame run in between.
    EXPECT_EQ(Engine::GameObject::Find("AdBanner/Strip"), nullptr);
    network->ReShowBanner("bn");
    network->RemoveBanner("bn");
    // Show and ReShow each count as an impression and Remove as a closing, which with the three
    // load entries makes six. HideBanner reports nothing.
    ASSERT_TRUE(RunFramesUntil([&] { return listener.Count() == 6; }));
    const std::vector<std::string> entries = listener.Entries();
    EXPECT_THAT(std::vector<std::string>(entries.begin() + 3, entries.end()),
                ElementsAre("Impression bn", "Impression bn", "Closed bn"));
    // Removing a banner also uses up its load, so the placement is no longer ready.
    EXPECT_EQ(Engine::Json::parse(network->BannerStatus("bn")), Engine::Json({{"isReady", false}}));
}

TEST_F(LocalAdNetworkTest, CallbacksQueuedForAnEndedSubscriptionAreDropped) {
    LocalAdNetwork* network = MakeNetwork(InstantConfig());
    network->LoadRewardedVideo("rv", {});
    ASSERT_TRUE(RunFramesUntil([&] { return network->IsRewardedVideoReady("rv"); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the callbacks are queued now
    // Ends the subscription while its callbacks are still waiting in the main-thread queue. The
    // two frames after it drain that queue, and nothing may reach the listener.
    subscription.reset();
    RunFrames(2);
    EXPECT_EQ(listener.Count(), 0u);
}

// One wrong setting: spoil writes it into a default config, and repaired looks at what Checked()
// made of it.
struct BadSettingRow {
    const char* name;
    std::function<void(LocalAdNetworkConfig&)> spoil;
    std::function<bool(const LocalAdNetworkConfig&)> repaired;
    friend void PrintTo(const BadSettingRow& row, std::ostream* out) { *out << row.name; }
};

// Only plain values are checked here, so these tests do without the engine fixture.
class LocalAdNetworkSettingsTest : public ::testing::TestWithParam<BadSettingRow> {};

TEST_P(LocalAdNetworkSettingsTest, ABadValueIsReplaced) {
    LocalAdNetworkConfig config;
    GetParam().spoil(config);
    EXPECT_TRUE(GetParam().repaired(config.Checked()));
}

// NaN compares false with every number, so a range test such as "below zero" does not catch it,
// and it needs a row of its own.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Unusable times fall back to a fixed value: a load delay of -1 or NaN becomes 1 s, and an endless
// video 15 s. Numbers merely out of range go to the nearest limit instead: a fill rate of 3
// becomes 1 and -0.5 becomes 0. A reward at 9 s in a 4 s video moves to 4 s, so it can still be
// earned.
INSTANTIATE_TEST_SUITE_P(
    Rows, LocalAdNetworkSettingsTest,
    ::testing::Values(
        BadSettingRow{"NegativeLoadDelay", [](auto& c) { c.loadDelaySeconds = -1.0f; },
                      [](const auto& c) { return c.loadDelaySeconds == 1.0f; }},
        BadSettingRow{"NanLoadDelay", [](auto& c) { c.loadDelaySeconds = kNan; },
                      [](const auto& c) { return c.loadDelaySeconds == 1.0f; }},
        BadSettingRow{"InfiniteVideo", [](auto& c) { c.rewardedVideoSeconds = kInfinity; },
                      [](const auto& c) { return c.rewardedVideoSeconds == 15.0f; }},
        BadSettingRow{"FillRateAboveOne", [](auto& c) { c.fillRate = 3.0f; },
                      [](const auto& c) { return c.fillRate == 1.0f; }},
        BadSettingRow{"FillRateBelowZero", [](auto& c) { c.fillRate = -0.5f; },
                      [](const auto& c) { return c.fillRate == 0.0f; }},
        BadSettingRow{"RewardAfterTheVideosEnd", [](auto& c) { c.rewardedVideoSeconds = 4.0f; c.rewardAfterSeconds = 9.0f; },
                      [](const auto& c) { return c.rewardAfterSeconds == 4.0f; }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
