#include "ScreenSceneSupport.h"

#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/UI/UI_BoosterPanel.h"
#include "src/Scripts/UI/UI_GameOverPanel.h"

using namespace ScreenTest;

namespace {

struct StarUpdates {
    int count = 0;
    void On() { ++count; }
};

// Two tiles placed, then the stack runs out: the counter opens the game-over panel.
class GameOverPanelTest : public ScreenScene {
protected:
    // A player past the tutorials: the booster bar is there from the start.
    GameOverPanelTest() { finishedTutorials = kEveryTutorial; }
    void SetUp() override {
        ScreenScene::SetUp();
        PressStart();
        PlaceAt(Slot(0));
        PlaceAt(Slot(0));
        RunSeconds(0.5f);
        HexController* controller = HexController::Instance();
        const int left = controller->CurrentNum();
        // The stack is drained in two steps that carry the same amount: the count changes by
        // -left, then the event passes -left to its listeners. With 7 tiles left, both get -7. The
        // 0.7 s afterwards let the panel open and finish popping up, as the first test expects it
        // at full scale.
        controller->ChangeTileNum(-left);
        EventManager::Instance()->EventTrigger<int>(ProjectConst::OnUI_TileSpawnListNumChange, -left);
        RunSeconds(0.7f);
        ASSERT_NE(GameOver(), nullptr);
    }
    // Looks the panel up anew on each call and gives null once it is no longer shown, so call it
    // again after a frame instead of keeping the pointer.
    static UI_GameOverPanel* GameOver() {
        Engine::GameObject* shown = UIManager::Instance()->GetPanelShowed(Screens().UI_GameOverPanel.Get());
        return shown ? shown->GetComponent<UI_GameOverPanel>() : nullptr;
    }
    static Engine::Transform* VirtualCamera() { return Engine::GameObject::Find("Camera/Virtual Camera")->transform(); }
};

TEST_F(GameOverPanelTest, GivingUpLeavesAFreshMapAndKeepsTheStack) {
    EXPECT_TRUE(Near(GameOver()->popup->transform()->localScale(), glm::vec3(1.0f))) << "the dialog popped up";
    StarUpdates stars;
    EventManager::Instance()->AddListener(ProjectConst::OnPlayerStarNumUpdate, Bind<&StarUpdates::On>(&stars));
    VirtualCamera()->SetPosition({3.0f, 9.0f, -2.0f}); // panned away
    const PlayerData before = *Record();
    ASSERT_GT(before.starNum + static_cast<int>(Pieces(Tiles()).size()), 0);

    const int oneSave = OneSaveWrites();
    UI_GameOverPanel* panel = GameOver();
    EXPECT_EQ(FileWritesOf([panel] {
                  // Two fingers at once: the second press comes before the panel is gone.
                  TapTogether({panel->giveUpBtn->gameObject(), panel->giveUpBtn->gameObject()});
              }),
              oneSave);
    RunFrame();
    EXPECT_EQ(GameOver(), nullptr);
    EXPECT_TRUE(Pieces(Tiles()).empty());
    const std::vector<BoardPiece> slots = Pieces(Slots());
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_TRUE(Near(slots[0].position, glm::vec3(0.0f)));
    EXPECT_TRUE(SlotsShown());
    EXPECT_TRUE(Near(VirtualCamera()->position(), UI_GameOverPanel::kFreshMapCameraPosition));
    EXPECT_EQ(stars.count, 1);
    EXPECT_TRUE(HexMapManager::Instance()->GetHexTilePosDict().empty());
    EXPECT_FALSE(StartPanel()->IsBoardInPlay()) << "the start screen returns";
    EventManager::Instance()->RemoveListener(ProjectConst::OnPlayerStarNumUpdate, Bind<&StarUpdates::On>(&stars));

    // What the next start finds.
    Shutdown();
    Boot();
    EXPECT_EQ(Record()->starNum, 0);
    EXPECT_EQ(Record()->MapData, MapData{});
    EXPECT_EQ(Record()->currentTileNum, 0) << "an empty stack stays empty";
    EXPECT_EQ(Record()->removerNum, before.removerNum);
    EXPECT_EQ(Record()->undoNum, before.undoNum);
}

TEST_F(GameOverPanelTest, ContinuingWithoutTheVideoLeavesTheStackEmpty) {
    Tap(GameOver()->continuBtn);
    RunFrame();
    EXPECT_EQ(GameOver(), nullptr);
    EXPECT_TRUE(SlotsShown()) << "the slots show again";
    EXPECT_EQ(Record()->currentTileNum, 0);
    // The player closes the revive video at once, unwatched.
    CloseVideoUnwatched();
    EXPECT_EQ(Record()->currentTileNum, 0) << "an unwatched video pays nothing";
    OfferAt(Slot(0));
    EXPECT_NE(GameOver(), nullptr) << "the next slot press offers the revive again";
    const Engine::GameObject* bar = UIManager::Instance()->GetPanelShowed(UI_LogicalManager::Instance()->UI_BoosterPanel.Get());
    ASSERT_NE(bar, nullptr);
    const auto* boosters = bar->GetComponent<UI_BoosterPanel>();
    EXPECT_TRUE(boosters->btnRefresh->gameObject()->activeSelf()) << "no tile was offered: the bar stays";
    EXPECT_TRUE(boosters->btnRefresh->interactable());
}

// The panel is modal however it opened: no control of play takes a tap under it.
TEST_F(GameOverPanelTest, TheGameOverBlocksBackAndFitWhicheverWayItOpened) {
    struct Row {
        const char* way;
        void (*open)();
    };
    const Row rows[] = {
        {"as the stack ran out", [] {}},
        // The revive video closed unwatched, then a slot pressed with the stack still empty.
        {"on a slot press with an empty stack",
         [] {
             Tap(GameOver()->continuBtn);
             RunFrame();
             CloseVideoUnwatched();
             OfferAt(Slot(0));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.way);
        row.open();
        ASSERT_NE(GameOver(), nullptr);
        RunSeconds(UI_GameOverPanel::kPopupSeconds);
        for (const auto& control : {StartPanel()->BackBtn, StartPanel()->FitBtn}) {
            ASSERT_TRUE(control->gameObject()->activeInHierarchy());
            EXPECT_NE(WhyUntappable(control).find("is covered by"), std::string::npos) << WhyUntappable(control);
        }
        EXPECT_TRUE(StartPanel()->IsBoardInPlay());
    }
}

// Tiles that reach an empty stack, by each way a player gets them.
struct PaymentRow {
    const char* name;
    bool continueFirst; // the revive video closed early: back on the board, then the payment
    void (*pay)();
    int tiles;
    friend void PrintTo(const PaymentRow& row, std::ostream* out) { *out << row.name; }
};

class EmptyStackPaymentTest : public GameOverPanelTest, public ::testing::WithParamInterface<PaymentRow> {};

TEST_P(EmptyStackPaymentTest, ClosesTheGameOverAndDealsTilesThatCanBePlaced) {
    const PaymentRow& row = GetParam();
    if (row.continueFirst) {
        Tap(GameOver()->continuBtn);
        RunFrame();
        CloseVideoUnwatched();
    }
    row.pay();
    RunFrame();
    EXPECT_EQ(GameOver(), nullptr) << "no game over over a stack of " << row.tiles;
    RunSeconds(1.0f);
    EXPECT_EQ(Record()->currentTileNum, row.tiles);
    EXPECT_EQ(Spawner()->currentTileList.size(), 3u) << "the tray is dealt";
    EXPECT_TRUE(SlotsShown());
    OfferAt(Slot(0));
    ASSERT_NE(PlacePanel(), nullptr) << "a slot press offers a tile";
    Tap(PlacePanel()->checkBtn);
    RunSeconds(0.5f);
    EXPECT_EQ(Record()->currentTileNum, row.tiles - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Payers, EmptyStackPaymentTest,
    ::testing::Values(
        PaymentRow{"TilePackAfterAnUnwatchedRevive", true,
                   [] {
                       const Engine::GameObject* bar = UIManager::Instance()->GetPanelShowed(UI_LogicalManager::Instance()->UI_BoosterPanel.Get());
                       bar->GetComponent<UI_BoosterPanel>()->btnTilePack->Click();
                   },
                   UI_BoosterPanel::kTilePackTiles},
        // A mission row completed by the last tile pays its tiles after its shrink.
        PaymentRow{"MissionReward", false, [] { MissionController::Instance()->SendTileRewards(2); }, 2},
        // The calendar and the wheel pay through the same call.
        PaymentRow{"CalendarOrWheelPrize", true,
                   [] { MissionController::Instance()->SendRewards("100", 8, PlayerDataManager::Instance()->GetPlayerData()); }, 8}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
