#include "ScreenSceneSupport.h"
#include "engine/automation/UiTap.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "src/Scripts/BoardView.h"
#include "src/Scripts/UI/HudArea.h"

#include <algorithm>

using namespace ScreenTest;

namespace {

// The camera on a grown board, in the real scene, as a player who has seen every tutorial.
class BoardViewTest : public ScreenScene {
protected:
    BoardViewTest() { finishedTutorials = kEveryTutorial; }

    // Start, then placements on slots a finger can press, picked so that the board grows in
    // every direction.
    static void GrowBoard(int tiles) {
        PressStart();
        for (int placed = 0; placed < tiles; ++placed) {
            // A completed mission hides the slots for a while.
            for (int wait = 0; wait < 40 && !SlotsShown(); ++wait) RunSeconds(0.1f);
            std::vector<Engine::Transform*> slots = TappableSlots();
            if (slots.empty()) {
                Tap(StartPanel()->FitBtn); // as a player does when no slot is in sight
                RunSeconds(0.5f);
                slots = TappableSlots();
            }
            ASSERT_FALSE(slots.empty());
            PlaceAt(slots[(static_cast<size_t>(placed) * 7) % slots.size()]);
            RunSeconds(0.4f);
        }
    }
    static std::vector<Engine::Transform*> TappableSlots() {
        std::vector<Engine::Transform*> found;
        for (int i = 0; i < Slots()->childCount(); ++i) {
            const glm::vec3 screen = Screen(Slot(i)->position());
            if (screen.z > 0.0f && Engine::IsOnScreen(glm::vec2(screen)) && !Engine::UiObjectUnderTap(glm::vec2(screen)))
                found.push_back(Slot(i));
        }
        return found;
    }
    // Slides the view so that a board point shows at a screen pixel.
    static void ShowAt(const glm::vec3& world, glm::vec2 pixel) {
        const glm::vec3 eye = Rig()->position();
        const Engine::Ray ray = Engine::Camera::main()->ScreenPointToRayFrom(eye, pixel);
        const glm::vec3 ground = ray.GetPoint(-ray.origin.y / ray.direction.y);
        Rig()->SetPosition(eye + glm::vec3(world.x - ground.x, 0.0f, world.z - ground.z));
        RunFrame();
    }
    static Engine::Transform* Rig() { return BoardView::Instance()->virtualCamera->transform(); }
    static glm::vec3 Screen(const glm::vec3& world) { return Engine::Camera::main()->WorldToScreenPoint(world); }
    // The screen bounds of a tile's box at a board position.
    static Engine::UiRect ScreenBox(const glm::vec3& at) {
        glm::vec2 low(1e9f), high(-1e9f);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 offset((corner & 1) ? BoardView::kTileHalfWidth : -BoardView::kTileHalfWidth,
                                   (corner & 2) ? BoardView::kTileHeight : 0.0f,
                                   (corner & 4) ? BoardView::kTileHalfWidth : -BoardView::kTileHalfWidth);
            const glm::vec2 pixel(Screen(at + offset));
            low = glm::min(low, pixel);
            high = glm::max(high, pixel);
        }
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    static bool Inside(const Engine::UiRect& inner, const Engine::UiRect& outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
               inner.x + inner.width <= outer.x + outer.width + 0.5f &&
               inner.y + inner.height <= outer.y + outer.height + 0.5f;
    }
    // Two fingers about a pixel, their spread multiplied by factor over a few frames.
    static void Pinch(glm::vec2 centre, float factor) {
        const glm::vec2 half(60.0f, 0.0f);
        auto frame = [](auto feed) {
            Engine::Input::BeginFrame();
            feed();
            Engine::FrameLoop::RunFrame(kFrameSeconds);
        };
        frame([&] {
            Engine::Input::FeedPointerDown(0, centre - half);
            Engine::Input::FeedPointerDown(1, centre + half);
        });
        for (int step = 1; step <= 4; ++step) {
            const glm::vec2 at = half * std::pow(factor, static_cast<float>(step) / 4.0f);
            frame([&] {
                Engine::Input::FeedPointerMove(0, centre - at);
                Engine::Input::FeedPointerMove(1, centre + at);
            });
        }
        const glm::vec2 end = half * factor;
        frame([&] {
            Engine::Input::FeedPointerUp(0, centre - end);
            Engine::Input::FeedPointerUp(1, centre + end);
        });
        RunFrame();
    }
    // The camera's distance to the board along its view, following or not.
    static float ViewDistance() { return Rig()->position().y / -Rig()->forward().y; }
};

TEST_F(BoardViewTest, FitFramesEveryTileAndSlotInTheFreeArea) {
    GrowBoard(24);
    RunSeconds(3.0f); // a completed mission's rows and bursts settle
    Rig()->Translate({30.0f, 0.0f, -20.0f}); // looking far away from the board
    Tap(StartPanel()->FitBtn);
    const Engine::UiRect area = BoardView::Instance()->FreeArea();
    RunSeconds(0.6f);
    EXPECT_EQ(BoardView::Instance()->FreeArea(), area) << "the HUD stayed as it was";
    glm::vec2 low(1e9f), high(-1e9f);
    for (const Engine::Transform* parent : {Tiles(), Slots()})
        for (int i = 0; i < parent->childCount(); ++i) {
            const Engine::UiRect box = ScreenBox(parent->GetChild(i)->position());
            EXPECT_TRUE(Inside(box, area)) << parent->GetChild(i)->gameObject()->name() << " " << i << " at (" << box.x
                                           << ", " << box.y << ") size " << box.width << "x" << box.height
                                           << " outside (" << area.x << ", " << area.y << ") " << area.width << "x"
                                           << area.height;
            low = glm::min(low, box.min());
            high = glm::max(high, box.max());
        }
    // Framed, not merely far away: the board fills the free area along one side.
    const glm::vec2 filled = (high - low) / area.size();
    EXPECT_GT(std::max(filled.x, filled.y), 0.8f);
}

TEST_F(BoardViewTest, AnOfferedSlotLandsInTheFreeAreaAtTheZoomThePlayerChose) {
    GrowBoard(16);
    // The slots farthest out each way, offered from a view zoomed in on the far side.
    auto farthest = [](auto key) {
        Engine::Transform* best = nullptr;
        for (int i = 0; i < Slots()->childCount(); ++i)
            if (!best || key(Slot(i)->position()) > key(best->position())) best = Slot(i);
        return best->position();
    };
    const glm::vec3 targets[] = {
        farthest([](glm::vec3 p) { return p.x; }), farthest([](glm::vec3 p) { return -p.x; }),
        farthest([](glm::vec3 p) { return p.z; }), farthest([](glm::vec3 p) { return -p.z; }),
    };
    for (const glm::vec3& target : targets) {
        SCOPED_TRACE("slot at (" + std::to_string(target.x) + ", " + std::to_string(target.z) + ")");
        Pinch({270.0f, 480.0f}, 1.6f);
        // The slot just inside the free area's top edge: half its tile under the HUD above.
        const Engine::UiRect free = BoardView::Instance()->FreeArea();
        ShowAt(target, {free.center().x, free.y + free.height - 4.0f});
        const float chosen = ViewDistance();
        Engine::Transform* slot = nullptr;
        for (int i = 0; i < Slots()->childCount(); ++i)
            if (glm::distance(Slot(i)->position(), target) < 0.01f) slot = Slot(i);
        ASSERT_NE(slot, nullptr);
        OfferAt(slot);
        RunSeconds(1.0f);
        ASSERT_NE(PlacePanel(), nullptr);
        const Engine::UiRect box = ScreenBox(target);
        const Engine::UiRect area = BoardView::Instance()->FreeArea();
        EXPECT_TRUE(Inside(box, area)) << "box (" << box.x << ", " << box.y << ") " << box.width << "x" << box.height
                                       << " area (" << area.x << ", " << area.y << ") " << area.width << "x" << area.height;
        std::vector<Engine::UiRect> hud;
        HudArea::CollectDrawnRects(hud);
        const glm::vec2 centre(Screen(target));
        for (const Engine::UiRect& rect : hud) EXPECT_FALSE(rect.Contains(centre)) << "under the HUD";
        EXPECT_NEAR(ViewDistance(), chosen, 0.05f) << "the offer keeps the player's zoom";
        PlacePanel()->closeBtn->Click();
        RunSeconds(0.3f);
    }
}

TEST_F(BoardViewTest, APinchZoomsAndPlacesOrPressesNothing) {
    GrowBoard(6);
    const int tiles = Tiles()->childCount();
    const float before = ViewDistance();
    // Its first finger lands on a slot, which a tap there would offer.
    const glm::vec2 onSlot(Screen(Slot(0)->position()));
    Pinch(onSlot + glm::vec2(60.0f, 0.0f), 0.7f);
    RunSeconds(0.5f);
    EXPECT_EQ(PlacePanel(), nullptr) << "no offer";
    EXPECT_GT(ViewDistance(), before * 1.2f) << "zoomed out";
    const float zoomedOut = ViewDistance();
    Pinch(onSlot + glm::vec2(60.0f, 0.0f), 1.5f);
    EXPECT_LT(ViewDistance(), zoomedOut * 0.8f) << "zoomed in";

    // Over Back: the press is cancelled by the second finger.
    const glm::vec3 back = StartPanel()->BackBtn->transform()->position();
    Pinch(glm::vec2(back) + glm::vec2(60.0f, 0.0f), 1.3f);
    RunSeconds(0.5f);
    EXPECT_TRUE(StartPanel()->BackBtn->gameObject()->activeSelf()) << "Back was not pressed: still in play";
    EXPECT_EQ(Tiles()->childCount(), tiles);
}

TEST_F(BoardViewTest, ZoomStaysBetweenOneTileAndTheWholeBoard) {
    GrowBoard(10);
    Pinch({270.0f, 480.0f}, 40.0f);
    Pinch({270.0f, 480.0f}, 40.0f);
    // The nearest view still shows one whole tile in the free area.
    const glm::vec3 focus = BoardView::Instance()->pan->PlanePosition(BoardView::Instance()->FreeArea().center());
    EXPECT_TRUE(Inside(ScreenBox(focus), BoardView::Instance()->FreeArea()));
    Pinch({270.0f, 480.0f}, 0.05f);
    Pinch({270.0f, 480.0f}, 0.05f);
    Pinch({270.0f, 480.0f}, 0.05f);
    EXPECT_LE(ViewDistance(), BoardView::Instance()->pan->maxDistance + 0.01f);
    EXPECT_LT(ViewDistance(), 100.0f) << "not lost in the distance";
}

} // namespace
