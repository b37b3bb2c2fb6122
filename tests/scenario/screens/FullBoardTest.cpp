#include "ScreenSceneSupport.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "src/Scripts/Controller/HexController.h"

using namespace ScreenTest;

namespace {

// A whole game as a player plays it: Start, then a press on a free slot and a tap on the
// confirm button for every tile of the stack, until the stack is empty.
class FullBoardTest : public ScreenScene {
protected:
    // Presses and releases the pointer where a world point shows on screen.
    static void TapWorld(const glm::vec3& world) {
        const glm::vec3 screen = Engine::Camera::main()->WorldToScreenPoint(world);
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerDown(0, {screen.x, screen.y});
        Engine::FrameLoop::RunFrame(kFrameSeconds);
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerUp(0, {screen.x, screen.y});
        Engine::FrameLoop::RunFrame(kFrameSeconds);
    }
    static Engine::Transform* FirstActiveSlot() {
        for (int i = 0; i < Slots()->childCount(); ++i)
            if (Slots()->GetChild(i)->gameObject()->activeInHierarchy()) return Slots()->GetChild(i);
        return nullptr;
    }
};

TEST_F(FullBoardTest, PlaysFromTheFirstTileToAnEmptyStack) {
    PressStart();
    ASSERT_EQ(HexController::Instance()->CurrentNum(), 36);
    // Completed missions pay tiles, so the stack empties after more than 36 placements.
    int placed = 0;
    for (; HexController::Instance()->CurrentNum() > 0 && placed < 500; ++placed) {
        // A completion hides the slots for a while.
        for (int wait = 0; wait < 40 && !FirstActiveSlot(); ++wait) RunSeconds(0.1f);
        Engine::Transform* slot = FirstActiveSlot();
        ASSERT_NE(slot, nullptr) << "a free slot before placement " << placed + 1;
        const int before = HexController::Instance()->CurrentNum();
        TapWorld(slot->position());
        RunSeconds(0.3f);
        ASSERT_NE(PlacePanel(), nullptr) << "pressing the slot offers a tile (placement " << placed + 1 << ")";
        PlacePanel()->checkBtn->Click();
        EXPECT_EQ(HexController::Instance()->CurrentNum(), before - 1);
        RunSeconds(0.6f);
        // The last tile may still complete a mission and pay.
        if (HexController::Instance()->CurrentNum() == 0) RunSeconds(3.5f);
    }
    ASSERT_EQ(HexController::Instance()->CurrentNum(), 0);
    EXPECT_GE(placed, 36);
    EXPECT_EQ(Tiles()->childCount(), placed);
    EXPECT_EQ(Record()->currentTileNum, 0);
    EXPECT_EQ(FirstActiveSlot(), nullptr) << "no slot can be pressed once the stack is empty";
    EXPECT_EQ(Spawner()->currentTileList.size(), 0u);
}

} // namespace
