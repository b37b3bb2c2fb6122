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
    const int stack = HexController::Instance()->CurrentNum();
    ASSERT_EQ(stack, 36);
    for (int placed = 0; placed < stack; ++placed) {
        Engine::Transform* slot = FirstActiveSlot();
        ASSERT_NE(slot, nullptr) << "a free slot before placement " << placed + 1;
        TapWorld(slot->position());
        RunSeconds(0.3f);
        ASSERT_NE(PlacePanel(), nullptr) << "pressing the slot offers a tile (placement " << placed + 1 << ")";
        PlacePanel()->checkBtn->Click();
        RunSeconds(0.6f);
        EXPECT_EQ(HexController::Instance()->CurrentNum(), stack - placed - 1);
    }
    EXPECT_EQ(Tiles()->childCount(), stack);
    EXPECT_EQ(Record()->currentTileNum, 0);
    EXPECT_EQ(FirstActiveSlot(), nullptr) << "no slot can be pressed once the stack is empty";
    EXPECT_EQ(Spawner()->currentTileList.size(), 0u);
}

} // namespace
