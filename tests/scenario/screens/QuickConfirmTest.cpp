#include "ScreenSceneSupport.h"

#include "engine/core/Random.h"
#include "src/Scripts/Controller/HexController.h"

#include <optional>

using namespace ScreenTest;

namespace {

// An offer, in a number of left turns, whose tile meets its neighbours on some sides.
struct ConnectingOffer {
    int slot = 0;
    int leftTurns = 0;
    int connections = 0;
};

class QuickConfirmTest : public ScreenScene {
protected:
    QuickConfirmTest() { finishedTutorials = kPlayTutorials; }
    void SetUp() override {
        PrepareDataFolder();
        Engine::Random::InitState(20261224); // the same tray on every run
        Boot();
    }
    static void TurnLeft() { EventManager::Instance()->EventTrigger(ProjectConst::On_TileLeftRotate); }
    static void Cancel() {
        Tap(PlacePanel()->closeBtn);
        RunSeconds(0.2f);
    }
    // Tries the tray's first tile at every slot and turn, each time settled then cancelled.
    static std::optional<ConnectingOffer> FindConnectingOffer(int minLeftTurns, int maxLeftTurns) {
        for (int slot = 0; slot < Slots()->childCount(); ++slot) {
            for (int turns = minLeftTurns; turns <= maxLeftTurns; ++turns) {
                OfferAt(Slot(slot));
                for (int turn = 0; turn < turns; ++turn) {
                    TurnLeft();
                    RunSeconds(0.35f);
                }
                const int connections = HexController::Instance()->CurrentConnectionSideNum();
                Cancel();
                if (connections > 0) return ConnectingOffer{slot, turns, connections};
            }
        }
        return std::nullopt;
    }
    static HexTile* LastPlacedTile() {
        return Tiles()->GetChild(Tiles()->childCount() - 1)->gameObject()->GetComponent<HexTile>();
    }
};

// The stars and recorded connections of a confirmation are those of the tile in its final turn
// at the slot, however soon after an offer or a turn the press comes.
TEST_F(QuickConfirmTest, AConfirmationInsideAnyWindowCountsTheTileInItsFinalTurn) {
    struct Window {
        const char* name;
        bool turnsBeforeConfirming; // the last left turn starts the window
        float secondsBeforePress;   // after the offer, or after the last turn began
    };
    PressStart();
    PlaceAt(Slot(0));
    PlaceAt(Slot(0));
    for (const Window window : {Window{"a frame after the offer", false, 1.0f / 60.0f},
                                Window{"during the turn", true, 0.1f},
                                Window{"after the turn, before its check ends", true, 0.25f}}) {
        SCOPED_TRACE(window.name);
        const int minLeftTurns = window.turnsBeforeConfirming ? 1 : 0;
        const std::optional<ConnectingOffer> found = FindConnectingOffer(minLeftTurns, window.turnsBeforeConfirming ? 5 : 0);
        ASSERT_TRUE(found) << "no slot and turn where the tray's tile connects";
        // The turns before the window, settled.
        const int settledTurns = found->leftTurns - minLeftTurns;
        EventManager::Instance()->EventTrigger<Engine::Ref<Engine::Transform>>(ProjectConst::OnIndicatorClick,
                                                                                Slot(found->slot));
        if (settledTurns > 0 || window.turnsBeforeConfirming) RunSeconds(0.2f);
        for (int turn = 0; turn < settledTurns; ++turn) {
            TurnLeft();
            RunSeconds(0.35f);
        }
        if (window.turnsBeforeConfirming) TurnLeft();
        RunSeconds(window.secondsBeforePress);

        const int starsBefore = Record()->starNum;
        ASSERT_NE(PlacePanel(), nullptr);
        Tap(PlacePanel()->checkBtn);
        EXPECT_EQ(Record()->starNum - starsBefore, found->connections);
        EXPECT_EQ(LastPlacedTile()->CaculateTotalConnectionSide(), found->connections);
        RunSeconds(0.5f);
    }
}

} // namespace
