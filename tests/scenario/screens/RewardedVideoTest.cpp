/*
 * Plays the main scene over a fake ad network and checks what the callbacks of a rewarded video
 * change. SetUp installs the network, starts the ad SDK, places one tile and subscribes the event
 * counters. A test then sends a callback through Report, some of them after tapping the button
 * that asks for a video. The outcome is read back from the player record, the panels on screen,
 * the event counters and the network's call log. Counts in that log and in the day's video tally
 * keep growing, so most tests take them before the callback and compare the difference.
 */
#include "ScreenSceneSupport.h"

#include "engine/core/Clock.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UITips.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/Ad/AdPlacementSO.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/CorvoStudio/Frame/03_System/02_Zephra/Config/ZephraConst.h"
#include "src/Scripts/AdController.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/UI/UI_BoosterPanel.h"
#include "src/Scripts/UI/UI_GameOverPanel.h"
#include "src/Scripts/UI/UI_VedioRewardPanel.h"
#include "tests/framework/sdk/FakeAdNetwork.h"

#include <algorithm>

using namespace ScreenTest;
using CorvoStudio::Frame::_02_Manager::AdPlacementSO;
using CorvoStudio::Frame::_02_Manager::SDKManager;
using Sdk::Ads::AdCallback;
using Sdk::Ads::AdKind;

namespace {

// What the reward paths raised.
struct Raised {
    int boosterNumChanges = 0;
    int wheelSpins = 0;
    void OnBoosterNumChange() { ++boosterNumChanges; }
    void OnWheel() { ++wheelSpins; }
};

// The main scene in play over an ad SDK whose callbacks the test makes (from another thread,
// as a real SDK does); the ad SDK is initialised once.
class RewardedVideoTest : public ScreenScene {
protected:
    // A player past the tutorials: the booster bar is there from the start.
    RewardedVideoTest() { finishedTutorials = kEveryTutorial; }
    // The order matters: the scene is booted first, and the fake network is handed over before
    // InitAdSDK so that the loads made at initialisation land in its call log. The raw pointer is
    // taken before the move, which leaves the unique_ptr empty. The listeners come last, so the
    // opening placement does not count in raised.
    void SetUp() override {
        ScreenScene::SetUp();
        auto owned = std::make_unique<SdkManagerTest::FakeAdNetwork>();
        network = owned.get();
        SDKManager::Instance()->SetAdNetwork(std::move(owned));
        SDKManager::Instance()->InitAdSDK();
        PressStart();
        PlaceAt(Slot(0));
        RunSeconds(0.5f);
        EventManager* events = EventManager::Instance();
        events->AddListener(ProjectConst::OnBoosterNumChange, Bind<&Raised::OnBoosterNumChange>(&raised));
        events->AddListener(CorvoStudio::Frame::_03_System::ZephraConst::OnStartPlayLuckyWheel, Bind<&Raised::OnWheel>(&raised));
    }
    // Unsubscribes with the same Bind on the same object as SetUp, while the event manager is
    // still up; the base TearDown then resets the engine.
    void TearDown() override {
        EventManager* events = EventManager::Instance();
        events->RemoveListener(ProjectConst::OnBoosterNumChange, Bind<&Raised::OnBoosterNumChange>(&raised));
        events->RemoveListener(CorvoStudio::Frame::_03_System::ZephraConst::OnStartPlayLuckyWheel, Bind<&Raised::OnWheel>(&raised));
        ScreenScene::TearDown();
    }

    static std::string IdOf(std::string_view placementName) {
        return SDKManager::Instance()->AdPlacementSo->IdOf(placementName);
    }
    // The SDK reports on its own thread; the game hears it at the next frame.
    void Report(const std::function<void(Sdk::Ads::IAdListener&)>& callback) {
        network->CallBack(callback);
        // Without this frame, an expectation right after a callback would read the state from
        // before the game handled it.
        RunFrame();
    }
    // Sends the reward event alone, with no close after it, so the tests that use it see payment
    // follow from the reward itself.
    void Rewarded(const std::string& placementId) {
        Report([placementId](Sdk::Ads::IAdListener& sdk) {
            Sdk::Ads::AdEventRecord record;
            record.placementId = placementId;
            sdk.OnAdEvent(AdKind::RewardedVideo, AdCallback::Rewarded, record);
        });
    }
    // Sent without a Rewarded before it, this stands for a video left before its end.
    void Closed(const std::string& placementId) {
        Report([placementId](Sdk::Ads::IAdListener& sdk) {
            Sdk::Ads::RewardedVideoCloseRecord record;
            record.placementId = placementId;
            sdk.OnRewardedVideoClosed(record);
        });
    }
    // Takes the whole count off the controller, then raises the matching change for the counter on
    // screen: with 9 tiles left, both get -9. The count is read first because it is gone after the
    // change. The wait gives the game over panel time to open.
    void EmptyTheStack() {
        HexController* controller = HexController::Instance();
        const int left = controller->CurrentNum();
        controller->ChangeTileNum(-left);
        EventManager::Instance()->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, -left);
        RunSeconds(0.7f);
    }
    // Counts exact matches of the whole log entry, including the trailing braces, since the
    // network was installed. The load made at initialisation is therefore part of the number.
    int LoadsOf(const std::string& placementId) const {
        return static_cast<int>(std::count(network->calls.begin(), network->calls.end(), "LoadRewardedVideo " + placementId + " {}"));
    }
    bool Showed(const std::string& placementId) const {
        return std::find(network->calls.begin(), network->calls.end(), "ShowRewardedVideo " + placementId) != network->calls.end();
    }
    // dateList and countList run in parallel, so the index of today's date picks its count. A day
    // with no entry yet gives 0.
    static int VideosToday() {
        const DebugData counts = PlayerDataManager::Instance()->GetDebugDate();
        const std::string today = Engine::Clock::Now().ToDateString();
        for (size_t i = 0; i < counts.dateList.size(); ++i)
            if (counts.dateList[i] == today) return counts.countList[i];
        return 0;
    }
    // Null while the panel is closed. Ask again after running frames instead of keeping the
    // pointer, as the panel may have closed meanwhile.
    static UI_GameOverPanel* GameOver() {
        Engine::GameObject* shown = UIManager::Instance()->GetPanelShowed(Screens().UI_GameOverPanel.Get());
        return shown ? shown->GetComponent<UI_GameOverPanel>() : nullptr;
    }
    static UI_VedioRewardPanel* RewardPanel() {
        Engine::GameObject* shown = UIManager::Instance()->GetPanelShowed(Screens().UI_VedioRewardPanel.Get());
        return shown ? shown->GetComponent<UI_VedioRewardPanel>() : nullptr;
    }
    // Needs the bar on screen, as there is no null check; the finished tutorials set in the
    // constructor provide for that.
    static UI_BoosterPanel* Bar() {
        return UIManager::Instance()->GetPanelShowed(Screens().UI_BoosterPanel.Get())->GetComponent<UI_BoosterPanel>();
    }
    static std::string TipShown() { return UIManager::Instance()->UITips->infoText->text; }

    // Not owned here: ownership moved to the SDK manager in SetUp.
    SdkManagerTest::FakeAdNetwork* network = nullptr;
    // The listeners hold this member's address, so it is reset by assignment and has to outlive
    // the subscriptions.
    Raised raised;
};

TEST_F(RewardedVideoTest, StartLoadsAVideoForEveryPlacement) {
    for (const auto& [name, id] : SDKManager::Instance()->AdPlacementSo->AdPlacementIdDict)
        EXPECT_EQ(LoadsOf(id), 1) << name;
}

TEST_F(RewardedVideoTest, TheReviveVideoPaysFifteenTilesAndANewTrayInOneWrite) {
    EmptyTheStack();
    ASSERT_NE(GameOver(), nullptr);
    ASSERT_TRUE(Spawner()->currentTileList.empty());
    // Marked ready before the tap, which is then expected to show the video for this placement.
    network->ready.insert(IdOf(AdPlacementSO::kReviveTiles));
    Tap(GameOver()->continuBtn);
    RunFrame();
    EXPECT_EQ(GameOver(), nullptr);
    EXPECT_TRUE(Showed(IdOf(AdPlacementSO::kReviveTiles)));
    EXPECT_EQ(Record()->currentTileNum, 0) << "nothing is paid before the reward";

    const int videos = VideosToday();
    const int loads = LoadsOf(IdOf(AdPlacementSO::kReviveTiles));
    // The cost of one save is measured rather than written as a number. The reward and the frame
    // that handles it must write exactly as many files, so a second save on the way would fail the
    // test.
    const int oneSave = OneSaveWrites();
    EXPECT_EQ(FileWritesOf([&] { Rewarded(IdOf(AdPlacementSO::kReviveTiles)); }), oneSave);
    // The record and the controller each hold the stack count and must agree. The stack was empty,
    // so the total equals the reward.
    EXPECT_EQ(Record()->currentTileNum, AdController::kReviveTiles);
    EXPECT_EQ(HexController::Instance()->CurrentNum(), AdController::kReviveTiles);
    EXPECT_EQ(Spawner()->currentTileList.size(), 3u);
    EXPECT_FALSE(UIManager::Instance()->itemList.empty()) << "tile pictures fly to the counter";
    EXPECT_EQ(VideosToday(), videos + 1);
    EXPECT_EQ(LoadsOf(IdOf(AdPlacementSO::kReviveTiles)), loads + 1) << "the next video is loaded";
    // Leaves the flying pictures time to land before the counter's text is read.
    RunSeconds(1.6f);
    const auto* counter = UIManager::Instance()->GetPanelShowed(Screens().UI_TileSpawnList.Get())->GetComponent<UI_TileSpawnList>();
    EXPECT_EQ(counter->tmp->text, "15");

    // Play goes on: the next press offers a tile.
    OfferAt(Slot(0));
    EXPECT_NE(PlacePanel(), nullptr);
    EXPECT_EQ(GameOver(), nullptr);
}

// No reward comes before the close, so the stack stays at 0 and the day's tally stands still, yet
// a new load is still expected.
TEST_F(RewardedVideoTest, AVideoClosedEarlyPaysNothingAndIsLoadedAgain) {
    EmptyTheStack();
    Tap(GameOver()->continuBtn);
    RunFrame();
    const int videos = VideosToday();
    const int loads = LoadsOf(IdOf(AdPlacementSO::kReviveTiles));
    Closed(IdOf(AdPlacementSO::kReviveTiles));
    EXPECT_EQ(Record()->currentTileNum, 0);
    EXPECT_EQ(VideosToday(), videos);
    EXPECT_EQ(LoadsOf(IdOf(AdPlacementSO::kReviveTiles)), loads + 1);
    OfferAt(Slot(0));
    EXPECT_NE(GameOver(), nullptr) << "the empty stack offers the revive again";
}

// If the second initialisation subscribed the reward handling again, one callback would pay twice:
// 30 tiles instead of 15, and two videos in the tally. The callback comes with no tap before it,
// so the placement id alone decides what is paid.
TEST_F(RewardedVideoTest, ASecondInitialisationStillPaysOneRewardOnce) {
    SDKManager::Instance()->InitAdSDK();
    const int stack = Record()->currentTileNum;
    const int videos = VideosToday();
    Rewarded(IdOf(AdPlacementSO::kReviveTiles));
    EXPECT_EQ(Record()->currentTileNum, stack + AdController::kReviveTiles);
    EXPECT_EQ(VideosToday(), videos + 1);
}

TEST_F(RewardedVideoTest, EachRewardGoesWhereItsPlacementSays) {
    struct Case {
        const char* name;
        std::string placementId;
        // Whether the reward panel is opened, through the undo button, before the callback.
        bool bundleOpen;
        int stackGrowth;
        bool paysBundle;
        int wheelSpins;
    };
    // The item bundle appears twice so that only the open panel differs between its rows. The
    // unknown placement runs with the panel open, to show that an open panel alone does not pay.
    const Case cases[] = {
        {"chest: the wheel spins", IdOf(AdPlacementSO::kChestAd), false, 0, false, 1},
        {"item bundle with its panel open", IdOf(AdPlacementSO::kItemAcquisition), true, 0, true, 0},
        {"item bundle with no panel open", IdOf(AdPlacementSO::kItemAcquisition), false, 0, false, 0},
        {"an unknown placement", "someone_elses_placement", true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one scene and one fixture, so the event counts start again at zero for
        // each.
        raised = {};
        std::vector<std::string> ids;
        std::vector<int> amounts;
        if (c.bundleOpen) {
            // With no undo left, the tap on the undo button is expected to open the reward panel
            // instead.
            Record()->undoNum = 0;
            Tap(Bar()->btnUndo);
            RunFrame();
            ASSERT_NE(RewardPanel(), nullptr);
            // Copied now because the panel closes after paying. The two lists are parallel:
            // amounts[i] belongs to ids[i].
            ids = RewardPanel()->m_itemID;
            amounts = RewardPanel()->m_rewardNum;
        }
        // A copy, since Record() points at the live record. It is taken after undoNum was set to
        // 0, so expected.undoNum below ends as just the amount paid for item 107.
        const PlayerData before = *Record();
        const int videos = VideosToday();
        const int loads = LoadsOf(c.placementId);
        Rewarded(c.placementId);
        EXPECT_EQ(VideosToday(), videos + 1) << "every reward is counted for the day";
        EXPECT_EQ(LoadsOf(c.placementId), loads + 1);
        EXPECT_EQ(raised.wheelSpins, c.wheelSpins);
        EXPECT_EQ(Record()->currentTileNum, before.currentTileNum + c.stackGrowth);
        if (c.paysBundle) {
            PlayerData expected = before;
            for (size_t i = 0; i < ids.size(); ++i) {
                if (ids[i] == "105") expected.removerNum += amounts[i];
                if (ids[i] == "106") expected.refreshNum += amounts[i];
                if (ids[i] == "107") expected.undoNum += amounts[i];
                if (ids[i] == "108") expected.TilePack += amounts[i];
            }
            EXPECT_EQ(ids[0], "107");
            EXPECT_EQ(Record()->undoNum, expected.undoNum);
            EXPECT_EQ(Record()->removerNum, expected.removerNum);
            EXPECT_EQ(Record()->refreshNum, expected.refreshNum);
            EXPECT_EQ(Record()->TilePack, expected.TilePack);
            EXPECT_EQ(raised.boosterNumChanges, 3);
            EXPECT_EQ(TipShown(), UI_VedioRewardPanel::kRewardSentTip);
            EXPECT_EQ(Bar()->undoNum->text, std::to_string(expected.undoNum)) << "the bar shows the new counts";
            // Rewarded has already run one frame, so these 12 bring it to 13, about 0.22 s, and
            // the panel is still up. Six more make 19, about 0.32 s, past the 0.25 s delay.
            RunSeconds(0.2f);
            EXPECT_NE(RewardPanel(), nullptr);
            RunSeconds(0.1f);
            EXPECT_EQ(RewardPanel(), nullptr) << "the panel closes 0.25 s after paying";
        } else {
            EXPECT_EQ(raised.boosterNumChanges, 0);
            EXPECT_EQ(Record()->undoNum, before.undoNum);
            EXPECT_EQ(Record()->removerNum, before.removerNum);
            // A row that pays nothing may leave the panel open; closing it here keeps it from
            // carrying over into a later row.
            if (RewardPanel()) Tap(RewardPanel()->closeBtn);
            RunFrame();
        }
    }
}

// The failure is reported without a video being asked for first. The tip is a fixed text, whatever
// error code the record carries.
TEST_F(RewardedVideoTest, AVideoThatFailsToPlaySaysSoAndLoadsAgain) {
    const std::string id = IdOf(AdPlacementSO::kItemAcquisition);
    const int loads = LoadsOf(id);
    Report([id](Sdk::Ads::IAdListener& sdk) {
        Sdk::Ads::AdErrorRecord record;
        record.placementId = id;
        record.errorCode = "no_fill";
        sdk.OnAdError(AdKind::RewardedVideo, AdCallback::VideoPlayFailed, record);
    });
    EXPECT_EQ(TipShown(), AdController::kAdNotReadyTip);
    EXPECT_EQ(LoadsOf(id), loads + 1);
}

} // namespace
