/*
 * Checks how SDKManager drives an ad network and how it turns the network's callbacks into events.
 * The fixture gives the manager a FakeAdNetwork; a test then calls the manager and compares the
 * network's call list, or makes callbacks and compares the journal that the Catchers fill from the
 * event bus. Callbacks arrive on another thread and become events only when a frame runs, so tests
 * of events call InitAdSDK first to subscribe, then CallBack, then RunFrames.
 */
#include "../FrameworkTestSupport.h"
#include "FakeAdNetwork.h"

#include "engine/platform/Screen.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKConst.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"

#include <gmock/gmock.h>

namespace {

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::SDKConst;
using CorvoStudio::Frame::_02_Manager::SDKManager;
using namespace Sdk::Ads;
using SdkManagerTest::FakeAdNetwork;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Catches one event's payloads into a shared journal, as "event placement".
struct Catcher {
    // Only a view, so the name passed in must outlive the catcher.
    std::string_view eventName;
    // Shared by the fixture's catchers, so that the order between different events can be checked
    // too.
    std::vector<std::string>* journal;
    void OnRecord(const AdEventRecord& record) { journal->push_back(std::string(eventName) + " " + record.placementId); }
    // The added error code tells the two payloads apart in the journal: "rv no_fill" came with an
    // error record, a bare "rv" with an event record.
    void OnError(const AdErrorRecord& record) {
        journal->push_back(std::string(eventName) + " " + record.placementId + " " + record.errorCode);
    }
    void OnText(const std::string& text) { journal->push_back(std::string(eventName) + " " + text); }
};

class SDKManagerAdTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // The width of 540 comes back in the tests as screenWidth and as the banner width.
        Engine::Screen::SetSizePixels({540, 960});
        root = Engine::GameObject::Create("GameRoot");
        events = root->AddComponent<EventManager>();
        events->Init();
        sdk = root->AddComponent<SDKManager>();
        // The live and test keys differ, so the recorded Init entry shows which pair was chosen.
        sdk->isChinaMainLand = true;
        sdk->adAppIdForCn = "live-id";
        sdk->adAppKeyForCn.value = "live-key";
        sdk->testAdAppIdForCn = "test-id";
        sdk->testAdAppKeyForCn.value = "test-key";
        sdk->Init();
        auto owned = std::make_unique<FakeAdNetwork>();
        // The plain pointer is taken before the move, because the manager owns the network
        // afterwards and the tests still need to reach it.
        network = owned.get();
        // InitAdSDK is left to the tests, so each one starts with an empty call list and no
        // listener.
        sdk->SetAdNetwork(std::move(owned));
    }

    template <auto Method> void Catch(std::string_view eventName) {
        // Each catcher is allocated by itself, since the bus is given its address and that must
        // not change when the vector grows.
        catchers.push_back(std::make_unique<Catcher>(Catcher{eventName, &journal}));
        // Method has to take the payload type the event is raised with, so the choice of OnRecord,
        // OnError or OnText also states what the event carries.
        events->AddListener(eventName, Bind<Method>(catchers.back().get()));
    }

    static AdEventRecord Record(std::string placementId, bool isTimeout = false) {
        AdEventRecord record;
        record.placementId = std::move(placementId);
        record.isTimeout = isTimeout;
        return record;
    }

    Engine::GameObject* root = nullptr;
    EventManager* events = nullptr;
    SDKManager* sdk = nullptr;
    FakeAdNetwork* network = nullptr;
    std::vector<std::string> journal;
    std::vector<std::unique_ptr<Catcher>> catchers;
};

// The placement is not in ready, so the show turns into a load. The exact call list also proves
// that no show request went out.
TEST_F(SDKManagerAdTest, AVideoAskedForBeforeItIsReadyStartsALoadAndSaysSo) {
    Catch<&Catcher::OnText>(SDKConst::OnStartLoadingRewardVideo);
    sdk->ShowRewardVideo("rv");
    EXPECT_THAT(network->calls, ElementsAre("LoadRewardedVideo rv {}"));
    EXPECT_THAT(journal, ElementsAre("OnStartLoadingRewardVideo rv"));
}

TEST_F(SDKManagerAdTest, AnEarlierLoadsUserDataIsPassedAgain) {
    sdk->LoadRewardVideo("rv", "u1", "");
    // Not ready, so this show makes the second load, and its extras can only come from the
    // LoadRewardVideo call before it. The empty extra data counts as given, unlike the nullopt in
    // the next test.
    sdk->ShowRewardVideo("rv");
    EXPECT_THAT(network->calls, ElementsAre(R"(LoadRewardedVideo rv {"UserExtraData":"","UserId":"u1"})",
                                            R"(LoadRewardedVideo rv {"UserExtraData":"","UserId":"u1"})"));
}

TEST_F(SDKManagerAdTest, UserDataWithoutExtraDataIsNeitherPassedNorRemembered) {
    // The user id and the extra data go together: without the second, the first is dropped as
    // well, and a later load has nothing to reuse.
    sdk->LoadRewardVideo("rv", "u1", std::nullopt);
    EXPECT_THAT(network->calls, ElementsAre("LoadRewardedVideo rv {}"));
    EXPECT_FALSE(sdk->_userID.has_value());
    EXPECT_FALSE(sdk->_extraDta.has_value());
}

TEST_F(SDKManagerAdTest, AReadyVideoIsShownWithoutAnEvent) {
    Catch<&Catcher::OnText>(SDKConst::OnStartLoadingRewardVideo);
    network->ready.insert("rv");
    sdk->ShowRewardVideo("rv");
    EXPECT_THAT(network->calls, ElementsAre("ShowRewardedVideo rv"));
    EXPECT_THAT(journal, IsEmpty());
}

// The first three loads carry 1, 0 and 1 as asked. The fourth comes from the unready show and
// repeats the last flag, 1; once the placement is ready, the same call shows it. Only the unready
// show raises the loading event, so the journal has one entry for four loads.
TEST_F(SDKManagerAdTest, InterstitialLoadsPassTheirFlagAndAnUnreadyShowReusesIt) {
    Catch<&Catcher::OnText>(SDKConst::OnStartLoadingInterstitial);
    sdk->LoadInterstitial("it", true);
    sdk->LoadInterstitial("it", false);
    sdk->LoadInterstitial("it", true);
    sdk->ShowInterstitial("it");
    network->ready.insert("it");
    sdk->ShowInterstitial("it");
    EXPECT_THAT(network->calls, ElementsAre(R"(LoadInterstitial it {"UseRewardedVideoAsInterstitial":"1"})",
                                            R"(LoadInterstitial it {"UseRewardedVideoAsInterstitial":"0"})",
                                            R"(LoadInterstitial it {"UseRewardedVideoAsInterstitial":"1"})",
                                            R"(LoadInterstitial it {"UseRewardedVideoAsInterstitial":"1"})",
                                            "ShowInterstitial it"));
    EXPECT_THAT(journal, ElementsAre("OnStartLoadingInterstitial it"));
}

// One starting setup for InitAdSDK, with the full list of requests it should lead to.
struct InitRow {
    const char* name;
    bool isChinaMainLand;
    bool isChinaMainLandTest;
    bool isOpenDebug;
    std::vector<std::string> expectedCalls;
    // Whether the manager should be listening to the network afterwards.
    bool subscribed;
    // Without this, the test library would print a failing row as raw bytes.
    friend void PrintTo(const InitRow& row, std::ostream* out) { *out << row.name; }
};

class SDKManagerInitTest : public SDKManagerAdTest, public ::testing::WithParamInterface<InitRow> {};

TEST_P(SDKManagerInitTest, InitialisesWithTheChosenKeysAndTakesTheScreenWidth) {
    const InitRow& row = GetParam();
    // The flags replace those from SetUp and must be set before InitAdSDK, which acts on them.
    sdk->isChinaMainLand = row.isChinaMainLand;
    sdk->isChinaMainLandTest = row.isChinaMainLandTest;
    sdk->isOpenDebug = row.isOpenDebug;
    sdk->InitAdSDK();
    EXPECT_EQ(network->calls, row.expectedCalls);
    EXPECT_EQ(network->ListenerCount(), row.subscribed ? 1u : 0u);
    // Holds for each row, including the one where no ad SDK is started.
    EXPECT_EQ(sdk->screenWidth, 540);
}

// The second row has both mainland flags set and gets the test keys. The third fixes an order: the
// debug log is switched on before Init. The last expects no request at all and no listener.
INSTANTIATE_TEST_SUITE_P(
    Rows, SDKManagerInitTest,
    ::testing::Values(InitRow{"Live", true, false, false, {"Init live-id live-key"}, true},
                      InitRow{"TestKeysWinOverLiveOnes", true, true, false, {"Init test-id test-key"}, true},
                      InitRow{"DebugLogFirst", true, false, true, {"SetDebugLog on", "Init live-id live-key"}, true},
                      InitRow{"OutsideTheMainlandNothingStarts", false, false, false, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SDKManagerAdTest, OutsideTheMainlandNoAdEventIsRaised) {
    sdk->isChinaMainLand = false;
    sdk->InitAdSDK();
    Catch<&Catcher::OnRecord>(SDKConst::OnRewardVedioReward);
    // InitAdSDK has added no listener here, so this callback reaches nobody.
    network->CallBack([](IAdListener& listener) {
        listener.OnAdEvent(AdKind::RewardedVideo, AdCallback::Rewarded, Record("rv"));
    });
    // Gives a wrongly queued event time to turn up before the journal is checked.
    RunFrames(2);
    EXPECT_THAT(journal, IsEmpty());
}

// A second init used to subscribe every handler again, so one reward paid twice.
TEST_F(SDKManagerAdTest, ASecondInitStillRaisesEachRewardOnce) {
    sdk->InitAdSDK();
    sdk->InitAdSDK();
    // The fake keeps duplicates, so a second subscription would show here as 2.
    EXPECT_EQ(network->ListenerCount(), 1u);
    Catch<&Catcher::OnRecord>(SDKConst::OnRewardVedioReward);
    network->CallBack([](IAdListener& listener) {
        listener.OnAdEvent(AdKind::RewardedVideo, AdCallback::Rewarded, Record("rv"));
    });
    RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("OnRewardVedioReward rv"));
}

TEST_F(SDKManagerAdTest, CallbacksFromTheSdkThreadBecomeEventsOnTheNextFrameInOrder) {
    sdk->InitAdSDK();
    Catch<&Catcher::OnRecord>(SDKConst::OnRewardVedioAdLoad);
    Catch<&Catcher::OnRecord>(SDKConst::OnRewardVedioAdVideoStartEvent);
    Catch<&Catcher::OnRecord>(SDKConst::OnRewardVedioReward);
    Catch<&Catcher::OnRecord>(SDKConst::OnInterstitialAdClose);
    // The interstitial's callback sits between those of the video, so the check covers order
    // across ad kinds and not just within one.
    network->CallBack([](IAdListener& listener) {
        listener.OnAdEvent(AdKind::RewardedVideo, AdCallback::Loaded, Record("rv"));
        listener.OnAdEvent(AdKind::Interstitial, AdCallback::Closed, Record("it"));
        listener.OnAdEvent(AdKind::RewardedVideo, AdCallback::VideoStarted, Record("rv"));
        listener.OnAdEvent(AdKind::RewardedVideo, AdCallback::Rewarded, Record("rv"));
    });
    EXPECT_THAT(journal, IsEmpty()) << "nothing reaches the bus off the main thread";
    // One frame is enough to deliver all four waiting callbacks.
    RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("OnRewardVedioAdLoad rv", "OnInterstitialAdClose it",
                                     "OnRewardVedioAdVideoStartEvent rv", "OnRewardVedioReward rv"));
}

TEST_F(SDKManagerAdTest, FailuresCarryTheErrorRecordButTheVideosPlayFailureAndClosingDoNot) {
    sdk->InitAdSDK();
    Catch<&Catcher::OnError>(SDKConst::OnRewardVedioAdLoadFail);
    Catch<&Catcher::OnError>(SDKConst::OnBannerAdAutoRefreshFailureEvent);
    // The play failure is caught as a plain event record although the network reports it as an
    // error, and the closing likewise although it has a record type of its own.
    Catch<&Catcher::OnRecord>(SDKConst::OnRewardVedioAdVideoPlayFail);
    Catch<&Catcher::OnRecord>(SDKConst::OnRewardVedioAdVideoClosedEvent);
    network->CallBack([](IAdListener& listener) {
        AdErrorRecord error;
        error.placementId = "rv";
        error.errorCode = "no_fill";
        listener.OnAdError(AdKind::RewardedVideo, AdCallback::LoadFailed, error);
        error.placementId = "bn";
        listener.OnAdError(AdKind::Banner, AdCallback::AutoRefreshFailed, error);
        // The record still holds "no_fill", yet the expected entry for the play failure is just
        // "rv": the error code is not passed on.
        error.placementId = "rv";
        listener.OnAdError(AdKind::RewardedVideo, AdCallback::VideoPlayFailed, error);
        RewardedVideoCloseRecord closing;
        closing.placementId = "rv";
        listener.OnRewardedVideoClosed(closing);
    });
    RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("OnRewardVedioAdLoadFail rv no_fill", "OnBannerAdAutoRefreshFailureEvent bn no_fill",
                                     "OnRewardVedioAdVideoPlayFail rv", "OnRewardVedioAdVideoClosedEvent rv"));
}

TEST_F(SDKManagerAdTest, ASplashThatLoadedInTimeIsShownAndALateOneIsNot) {
    sdk->InitAdSDK();
    Catch<&Catcher::OnRecord>(SDKConst::OnSplashAdLoad);
    // Both placements are ready, so only the timeout flag can make the difference between them.
    network->ready = {"late", "on-time"};
    network->CallBack([](IAdListener& listener) {
        listener.OnAdEvent(AdKind::Splash, AdCallback::Loaded, Record("late", true));
        listener.OnAdEvent(AdKind::Splash, AdCallback::Loaded, Record("on-time", false));
    });
    // Drops the Init entry. The splash is shown when the frame handles the callback, so clearing
    // here loses no show request.
    network->calls.clear();
    RunFrames(1);
    // The late splash is still announced as loaded; it is only not shown.
    EXPECT_THAT(journal, ElementsAre("OnSplashAdLoad late", "OnSplashAdLoad on-time"));
    EXPECT_THAT(network->calls, ElementsAre("ShowSplash on-time {}"));
}

TEST_F(SDKManagerAdTest, ASplashShownBeforeItIsReadyLoadsWithTheFixedFetchTimeOut) {
    sdk->ShowSplash("sp");
    // The entry ends in the empty extras, the fetch timeout of 5000 milliseconds and an empty
    // default source config.
    EXPECT_THAT(network->calls, ElementsAre(R"(LoadSplash sp {} 5000 "")"));
}

// A raw status text from the network and the answer IsBannerReady should draw from it.
struct BannerStatusRow {
    const char* name;
    const char* statusText;
    bool ready;
    friend void PrintTo(const BannerStatusRow& row, std::ostream* out) { *out << row.name; }
};

class SDKManagerBannerStatusTest : public SDKManagerAdTest, public ::testing::WithParamInterface<BannerStatusRow> {};

TEST_P(SDKManagerBannerStatusTest, ReadsIsReadyFromTheStatusText) {
    network->bannerStatus["bn"] = GetParam().statusText;
    EXPECT_EQ(sdk->IsBannerReady("bn"), GetParam().ready);
}

// Only an object whose isReady is true counts as ready. A missing key, text that does not parse
// and JSON that is not an object all give false instead of an error.
INSTANTIATE_TEST_SUITE_P(Rows, SDKManagerBannerStatusTest,
                         ::testing::Values(BannerStatusRow{"Ready", R"({"isReady":true})", true},
                                           BannerStatusRow{"NotReady", R"({"isReady":false})", false},
                                           BannerStatusRow{"NoKey", R"({"status":1})", false},
                                           BannerStatusRow{"NotJson", "ready!", false},
                                           BannerStatusRow{"NotAnObject", "[true]", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SDKManagerAdTest, ABannerShownBeforeAnyLoadLoadsOneOfHeightZero) {
    // InitAdSDK sets the screen width, which gives the banners their 540.
    sdk->InitAdSDK();
    network->calls.clear();
    // Not ready yet, so this loads. No LoadBanner call has come before it, so the height is still
    // 0 and the request is 540x0.
    sdk->ShowBanner("bn", true);
    network->bannerStatus["bn"] = R"({"isReady":true})";
    sdk->ShowBanner("bn", true);
    // An explicit load asks for a height of 100, which shows that the zero above belongs to the
    // show that came first.
    sdk->LoadBanner("bn2");
    EXPECT_THAT(network->calls, ElementsAre("LoadBanner bn 540x0", "ShowBanner bn top", "LoadBanner bn2 540x100"));
}

} // namespace
