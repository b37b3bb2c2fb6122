#include "ScreenSceneSupport.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/core/Scene.h"
#include "src/Scripts/BoardView.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/Entity/Boat.h"
#include "src/Scripts/Entity/Cloud.h"
#include "src/Scripts/Entity/Train.h"

using namespace ScreenTest;

namespace {

// A whole game as a player plays it: Start, then a press on a free slot and a tap on the
// confirm button for every tile of the stack, until the stack is empty.
class FullBoardTest : public ScreenScene {
protected:
    // A player who has been through every tutorial: nothing masks the board.
    FullBoardTest() { finishedTutorials = kEveryTutorial; }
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
    // Placements on the first free slot, waiting out a mission completion's hidden slots.
    static void PlaceOnFirstFreeSlots(int count) {
        for (int placed = 0; placed < count; ++placed) {
            for (int wait = 0; wait < 40 && !FirstShownSlot(); ++wait) RunSeconds(0.1f);
            Engine::Transform* slot = FirstShownSlot();
            ASSERT_NE(slot, nullptr) << "a free slot before placement " << placed + 1;
            TapWorld(slot->position());
            RunSeconds(0.3f);
            ASSERT_NE(PlacePanel(), nullptr);
            Tap(PlacePanel()->checkBtn);
            RunSeconds(0.6f);
        }
    }
    template <class T>
    static std::vector<T*> TopLevel() {
        std::vector<T*> found;
        for (Engine::GameObject* root : Engine::World::ActiveScene()->GetRootGameObjects())
            if (T* component = root->GetComponent<T>()) found.push_back(component);
        return found;
    }
    // The first shown slot, brought into view with the fit button when the HUD hides it, as
    // a player would.
    static Engine::Transform* FirstShownSlot() {
        if (!SlotsShown() || Slots()->childCount() == 0) return nullptr;
        Engine::Transform* slot = Slots()->GetChild(0);
        if (InView(slot)) return slot;
        StartPanel()->FitBtn->Click();
        RunSeconds(0.5f);
        return InView(slot) ? slot : nullptr;
    }
    static bool InView(const Engine::Transform* slot) {
        const glm::vec3 screen = Engine::Camera::main()->WorldToScreenPoint(slot->position());
        return screen.z > 0.0f && BoardView::Instance()->FreeArea().Contains(glm::vec2(screen));
    }
};

TEST_F(FullBoardTest, PlaysFromTheFirstTileToAnEmptyStack) {
    PressStart();
    ASSERT_EQ(HexController::Instance()->CurrentNum(), 36);
    // Completed missions pay tiles, so the stack empties after more than 36 placements.
    int placed = 0;
    for (; HexController::Instance()->CurrentNum() > 0 && placed < 500; ++placed) {
        // A completion hides the slots for a while.
        for (int wait = 0; wait < 40 && !FirstShownSlot(); ++wait) RunSeconds(0.1f);
        Engine::Transform* slot = FirstShownSlot();
        ASSERT_NE(slot, nullptr) << "a free slot before placement " << placed + 1;
        const int before = HexController::Instance()->CurrentNum();
        TapWorld(slot->position());
        RunSeconds(0.3f);
        ASSERT_NE(PlacePanel(), nullptr) << "pressing the slot offers a tile (placement " << placed + 1 << ")";
        Tap(PlacePanel()->checkBtn);
        EXPECT_EQ(HexController::Instance()->CurrentNum(), before - 1);
        RunSeconds(0.6f);
        // The last tile may still complete a mission and pay.
        if (HexController::Instance()->CurrentNum() == 0) RunSeconds(3.5f);
    }
    ASSERT_EQ(HexController::Instance()->CurrentNum(), 0);
    EXPECT_GE(placed, 36);
    EXPECT_EQ(Tiles()->childCount(), placed);
    EXPECT_EQ(Record()->currentTileNum, 0);
    EXPECT_EQ(FirstShownSlot(), nullptr) << "no slot can be pressed once the stack is empty";
    EXPECT_EQ(Spawner()->currentTileList.size(), 0u);
}

// Vehicles and clouds come from the real templates as groups complete and tiles are placed;
// they stand at the top of the scene and keep moving on their own.
TEST_F(FullBoardTest, AWholeGameSendsVehiclesAndCloudsThatMoveOnTheirOwn) {
    PressStart();
    PlaceOnFirstFreeSlots(30);
    const std::vector<Boat*> boats = TopLevel<Boat>();
    const std::vector<Train*> trains = TopLevel<Train>();
    const std::vector<Cloud*> clouds = TopLevel<Cloud>();
    ASSERT_FALSE(boats.empty() && trains.empty()) << "30 tiles make at least one river or railway group";
    ASSERT_FALSE(clouds.empty());
    struct Pose {
        Engine::Transform* node;
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Pose> vehicles, drifting;
    for (Boat* boat : boats) vehicles.push_back({boat->transform(), boat->transform()->position(), boat->transform()->rotation()});
    for (Train* train : trains) vehicles.push_back({train->transform(), train->transform()->position(), train->transform()->rotation()});
    for (Cloud* cloud : clouds) drifting.push_back({cloud->transform(), cloud->transform()->position(), cloud->transform()->rotation()});
    RunSeconds(2.0f);
    // A vehicle either sails on or turns on the spot looking for its next waypoint.
    for (const Pose& pose : vehicles)
        EXPECT_TRUE(glm::distance(pose.node->position(), pose.position) > 1e-3f ||
                    std::abs(glm::dot(pose.node->rotation(), pose.rotation)) < 0.9999f)
            << pose.node->gameObject()->name() << " stood still";
    for (const Pose& pose : drifting) EXPECT_GT(glm::distance(pose.node->position(), pose.position), 0.1f) << "clouds drift";
    for (Train* train : trains) EXPECT_GT(train->fx->AliveCount(), 0) << "trains smoke";
}

} // namespace
