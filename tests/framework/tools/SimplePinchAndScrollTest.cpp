/*
 * Checks how a pan and zoom component turns touches and wheel steps into camera movement over a
 * flat board. The fixture builds two cameras with the same downward pose and a board; each test
 * adds the component through AddPan, feeds pointer input frame by frame, and compares the
 * resulting camera position with one worked out from the field of view. Because both cameras start
 * alike, a pixel projected through the main camera also holds for the virtual one until the latter
 * moves. Tests that loop over cases share one component, so state a case depends on is set again
 * inside the loop.
 */
#include "ToolTestSupport.h"

#include "engine/core/Transform.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimplePinchAndScroll.h"

#include <cmath>

using namespace Engine;
using CorvoStudio::Tools::SimplePinchAndScroll;

namespace {

// With the board at y = 0 and the view straight down, this is also the viewing distance, so zoom
// results can be read directly as camera heights.
constexpr float kCameraHeight = 10.0f;
// The middle of the fixture's 540 x 960 screen, so its ray meets the ground right below the
// camera.
constexpr glm::vec2 kStart{270.0f, 480.0f};

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected) {
    if (glm::length(actual - expected) < 1e-3f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// A main camera and a virtual camera looking straight down from 10 above the board, and the
// pan on the board object.
class SimplePinchAndScrollTest : public ToolTest::ToolFixture {
protected:
    void SetUp() override {
        // Runs first because it makes the world fresh; objects created before it would not belong
        // to the state the tests use.
        ToolFixture::SetUp();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        GameObject* virtualObject = GameObject::Create("Virtual Camera");
        virtualObject->SetTag("VirtualCamera");
        virtualCamera = virtualObject->AddComponent<VirtualCamera>();
        // The pitch of 90 degrees points the view down and leaves screen up along world +z, which
        // the expected positions rely on.
        for (Transform* view : {camera->transform(), virtualCamera->transform()}) {
            view->SetPosition({0.0f, kCameraHeight, 0.0f});
            view->SetEulerAngles({90.0f, 0.0f, 0.0f});
        }
        board = GameObject::Create("Board");
    }

    // Added while the board is inactive, so the scene value is in place before Awake.
    SimplePinchAndScroll* AddPan(bool useVirtualCamera) {
        board->SetActive(false);
        auto* added = board->AddComponent<SimplePinchAndScroll>();
        added->IsUseVirtualCamera = useVirtualCamera;
        board->SetActive(true);
        RunFrames(1); // Start
        return added;
    }

    // Down, one move by pixels, up: three frames.
    static void Drag(glm::vec2 pixels) {
        FrameWithInput([] { Input::FeedPointerDown(0, kStart); });
        FrameWithInput([&] { Input::FeedPointerMove(0, kStart + pixels); });
        // The finger lifts where the move ended, so the last frame carries no further
        // displacement.
        FrameWithInput([&] { Input::FeedPointerUp(0, kStart + pixels); });
    }

    // Two fingers about centre, spread opening from spread to spread * factor in one move.
    static void Pinch(glm::vec2 centre, float spread, float factor) {
        // The fingers move symmetrically on a horizontal line, so their midpoint stays put and the
        // gesture is a pure zoom. A spread of 120 with factor 2 takes them from 60 to 120 pixels
        // either side of the centre.
        const glm::vec2 half(0.5f * spread, 0.0f);
        FrameWithInput([&] {
            Input::FeedPointerDown(0, centre - half);
            Input::FeedPointerDown(1, centre + half);
        });
        FrameWithInput([&] {
            Input::FeedPointerMove(0, centre - half * factor);
            Input::FeedPointerMove(1, centre + half * factor);
        });
        FrameWithInput([&] {
            Input::FeedPointerUp(0, centre - half * factor);
            Input::FeedPointerUp(1, centre + half * factor);
        });
    }

    // World length one screen pixel covers on a plane the camera looks straight down at.
    float WorldPerPixel(float heightAbovePlane) const {
        const float halfFov = glm::radians(camera->fieldOfViewDegrees) * 0.5f;
        // The visible height at that distance is 2 * h * tan(fov / 2), shared among the screen's
        // rows. With a 60 degree field of view and h = 10 that is 11.547 / 960, about 0.012 units
        // per pixel. The same value serves for horizontal drags.
        return 2.0f * heightAbovePlane * std::tan(halfFov) / static_cast<float>(Screen::heightPixels());
    }

    Camera* camera = nullptr;
    VirtualCamera* virtualCamera = nullptr;
    GameObject* board = nullptr;
};

TEST_F(SimplePinchAndScrollTest, DragMovesTheCameraSoThePointUnderTheFingerStays) {
    struct Case {
        const char* name;
        float boardY;
        glm::vec2 pixels;
        // Camera movement in pixels' worth of board: screen right is world +x, screen up +z.
        glm::vec2 expectedPixels;
    };
    const Case cases[] = {
        {"right", 0.0f, {100.0f, 0.0f}, {-100.0f, 0.0f}},
        {"up", 0.0f, {0.0f, 100.0f}, {0.0f, -100.0f}},
        {"diagonal", 0.0f, {-40.0f, 30.0f}, {40.0f, -30.0f}},
        {"lower board covers more ground", -5.0f, {100.0f, 0.0f}, {-100.0f, 0.0f}},
    };
    SimplePinchAndScroll* pan = AddPan(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board->transform()->SetPosition({3.0f, c.boardY, -2.0f}); // only its height matters
        // Each case expects an offset from the origin, so the movement of the case before must be
        // undone.
        virtualCamera->transform()->SetPosition({0.0f, kCameraHeight, 0.0f});
        Drag(c.pixels);
        // For the board at -5 the distance is 10 - (-5) = 15, so the same 100 pixels move the
        // camera 1.5 times as far as with the board at 0.
        const float perPixel = WorldPerPixel(kCameraHeight - c.boardY);
        EXPECT_TRUE(
            Near(virtualCamera->transform()->position(),
                 glm::vec3(c.expectedPixels.x * perPixel, kCameraHeight, c.expectedPixels.y * perPixel)));
        EXPECT_TRUE(Near(pan->plane.normal, {0.0f, 1.0f, 0.0f}));
        // The plane satisfies dot(normal, p) + distance = 0, so a board at y = -5 gives a distance
        // of 5.
        EXPECT_FLOAT_EQ(pan->plane.distance, -c.boardY);
    }
    EXPECT_TRUE(Near(camera->transform()->position(), {0.0f, kCameraHeight, 0.0f}))
        << "the main camera stays";
}

TEST_F(SimplePinchAndScrollTest, WithoutTheVirtualCameraTheMainCameraMoves) {
    AddPan(false);
    Drag({100.0f, 0.0f});
    EXPECT_TRUE(
        Near(camera->transform()->position(), {-100.0f * WorldPerPixel(kCameraHeight), kCameraHeight, 0.0f}));
    EXPECT_TRUE(Near(virtualCamera->transform()->position(), {0.0f, kCameraHeight, 0.0f}));
}

TEST_F(SimplePinchAndScrollTest, OnlyAMovedTouchMoves) {
    AddPan(true);
    const glm::vec3 start = virtualCamera->transform()->position();
    FrameWithInput([] { Input::FeedPointerDown(0, kStart); });
    EXPECT_TRUE(Near(virtualCamera->transform()->position(), start)) << "began";
    FrameWithInput([] {});
    EXPECT_TRUE(Near(virtualCamera->transform()->position(), start)) << "stationary";
    // The 80 pixel shift arrives together with the release, so the touch is in its ended phase and
    // the shift must not be applied.
    FrameWithInput([] { Input::FeedPointerUp(0, kStart + glm::vec2(80.0f, 0.0f)); });
    EXPECT_TRUE(Near(virtualCamera->transform()->position(), start)) << "ended, even though it moved";
}

TEST_F(SimplePinchAndScrollTest, OverTheUiNothingMovesAndThePlaneIsNotRebuilt) {
    SimplePinchAndScroll* pan = AddPan(true);
    Input::SetPointerOverUiQuery([](glm::vec2) { return true; });
    // A marker no level board could produce: if the drag rebuilt the plane, the normal would point
    // up and the distance would be 0.
    pan->plane = {{1.0f, 0.0f, 0.0f}, 7.0f};
    Drag({100.0f, 0.0f});
    EXPECT_TRUE(Near(virtualCamera->transform()->position(), {0.0f, kCameraHeight, 0.0f}));
    EXPECT_TRUE(Near(pan->plane.normal, {1.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(pan->plane.distance, 7.0f);
}

TEST_F(SimplePinchAndScrollTest, AnOpenPanelBlocksDraggingUntilItCloses) {
    SimplePinchAndScroll* pan = AddPan(true);
    pan->isUIPanelOpen = true;
    pan->plane = {{1.0f, 0.0f, 0.0f}, 7.0f};
    Drag({300.0f, 200.0f});
    EXPECT_TRUE(Near(virtualCamera->transform()->position(), {0.0f, kCameraHeight, 0.0f}));
    EXPECT_FLOAT_EQ(pan->plane.distance, 7.0f);

    pan->isUIPanelOpen = false;
    // The marker plane is still set here, so reaching the exact ground distance also shows that
    // this new press rebuilt the plane from the board.
    Drag({100.0f, 0.0f});
    EXPECT_TRUE(Near(virtualCamera->transform()->position(),
                     {-100.0f * WorldPerPixel(kCameraHeight), kCameraHeight, 0.0f}));
}

TEST_F(SimplePinchAndScrollTest, AFollowingVirtualCameraIsLeftToItsFollow) {
    AddPan(true);
    virtualCamera->follow = GameObject::Create("Tile")->transform();
    Drag({100.0f, 0.0f});
    EXPECT_TRUE(Near(virtualCamera->transform()->position(), {0.0f, kCameraHeight, 0.0f}));
    // The first drag must leave the position alone; clearing the target hands the camera back to
    // the pan without adding the component again.
    virtualCamera->follow = nullptr;
    Drag({100.0f, 0.0f});
    EXPECT_FALSE(Near(virtualCamera->transform()->position(), {0.0f, kCameraHeight, 0.0f}));
}

TEST_F(SimplePinchAndScrollTest, ARayThatMissesThePlaneMovesNothing) {
    struct Case {
        const char* name;
        glm::vec3 eulerDegrees;
        glm::vec2 position;
        glm::vec2 delta;
    };
    // Looking level, pixels above the screen's middle look into the sky.
    const Case cases[] = {
        {"looking up, the plane is behind", {-90.0f, 0.0f, 0.0f}, {300.0f, 480.0f}, {50.0f, 0.0f}},
        {"from the ground into the sky", {0.0f, 0.0f, 0.0f}, {270.0f, 800.0f}, {0.0f, 500.0f}},
        {"from the sky onto the ground", {0.0f, 0.0f, 0.0f}, {270.0f, 200.0f}, {0.0f, -500.0f}},
    };
    SimplePinchAndScroll* pan = AddPan(false);
    for (const Case& c : cases) {
        camera->transform()->SetEulerAngles(c.eulerDegrees);
        Touch touch;
        touch.phase = TouchPhase::Moved;
        touch.position = c.position;
        // The earlier point is position minus delta. In the second case that is 800 - 500 = 300,
        // below the middle and on the ground, while the current point is in the sky; the third
        // goes from 700 to 200, the reverse. One missing end is enough for a zero result.
        touch.deltaPosition = c.delta;
        EXPECT_TRUE(Near(pan->PlanePositionDelta(touch), glm::vec3(0.0f))) << c.name;
    }
    // Relies on the level view left by the last case of the loop: 800 lies above the middle row at
    // 480, 200 below it.
    EXPECT_TRUE(Near(pan->PlanePosition({270.0f, 800.0f}), glm::vec3(0.0f)));
    EXPECT_FALSE(Near(pan->PlanePosition({270.0f, 200.0f}), glm::vec3(0.0f))) << "below the horizon it hits";
}

TEST_F(SimplePinchAndScrollTest, PlanePositionIsTheGroundPointUnderAScreenPixel) {
    SimplePinchAndScroll* pan = AddPan(false);
    FrameWithInput([] { Input::FeedPointerDown(0, kStart); }); // builds the plane
    EXPECT_TRUE(Near(pan->PlanePosition({270.0f, 480.0f}), {0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(
        Near(pan->PlanePosition({370.0f, 480.0f}), {100.0f * WorldPerPixel(kCameraHeight), 0.0f, 0.0f}));
}

TEST_F(SimplePinchAndScrollTest, PinchAndWheelZoomAboutThePointerWithinTheLimits) {
    struct Case {
        const char* name;
        bool wheel;
        float factor; // pinch spread ratio, or wheel steps
        float expectedHeight;
    };
    // A pinch divides the distance by its factor: 10 / 2 = 5 and 10 / 0.8 = 12.5, while 10 / 8 =
    // 1.25 and 10 / 0.1 = 100 are held at the limits 4 and 20. Each wheel step counts as a factor
    // of 1.15, so two give about 7.56, and thirty outward would give about 662 and stop at 20.
    const Case cases[] = {
        {"pinch open comes closer", false, 2.0f, 5.0f},
        {"pinch shut goes farther", false, 0.8f, 12.5f},
        {"no nearer than the least distance", false, 8.0f, 4.0f},
        {"no farther than the most", false, 0.1f, 20.0f},
        {"two wheel steps in", true, 2.0f, kCameraHeight / (1.15f * 1.15f)},
        {"wheel out to the most", true, -30.0f, 20.0f},
    };
    const glm::vec2 pointer{380.0f, 300.0f}; // off the middle: the zoom is about it, not the centre
    SimplePinchAndScroll* pan = AddPan(true);
    pan->minDistance = 4.0f;
    pan->maxDistance = 20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        virtualCamera->transform()->SetPosition({0.0f, kCameraHeight, 0.0f});
        // Must be read after the reset above, while both cameras share a pose; otherwise it would
        // not be the point the virtual camera sees under the pointer.
        const glm::vec3 underPointer = pan->PlanePosition(pointer); // the main camera has not moved
        if (c.wheel) {
            FrameWithInput([&] {
                // No finger is down, so this only places the pointer the wheel zooms about.
                Input::FeedPointerMove(0, pointer);
                Input::FeedScroll(c.factor);
            });
        } else {
            Pinch(pointer, 120.0f, c.factor);
        }
        const glm::vec3 eye = virtualCamera->transform()->position();
        EXPECT_NEAR(eye.y, c.expectedHeight, 1e-3f);
        // Projects the ground point as seen from the moved eye. At factor 2 the eye goes halfway
        // to that point, so the pointer's offset of 110 pixels right and 180 down from the middle
        // must come out unchanged.
        const glm::vec3 seen = camera->WorldToScreenPointFrom(eye, underPointer);
        EXPECT_NEAR(seen.x, pointer.x, 0.05f) << "the ground under the fingers stays under them";
        EXPECT_NEAR(seen.y, pointer.y, 0.05f);
    }
}

TEST_F(SimplePinchAndScrollTest, AZoomStartedBeyondTheLimitsDoesNotJump) {
    SimplePinchAndScroll* pan = AddPan(true);
    pan->minDistance = 12.0f;
    pan->maxDistance = 14.0f;
    Pinch(kStart, 120.0f, 0.9f); // out, from 10: towards the range, not into it at once
    // About 11.11, still short of the least distance 12: a plain clamp would have jumped to 12.
    EXPECT_NEAR(virtualCamera->transform()->position().y, kCameraHeight / 0.9f, 1e-3f);
    pan->minDistance = 2.0f;
    pan->maxDistance = 5.0f;
    const float before = virtualCamera->transform()->position().y;
    // Unlimited, this would double the distance to about 22.2. Already beyond the most, 5, the
    // camera neither goes farther out nor snaps back to 5.
    Pinch(kStart, 120.0f, 0.5f); // farther out than the most: stays
    EXPECT_NEAR(virtualCamera->transform()->position().y, before, 1e-3f);
}

TEST_F(SimplePinchAndScrollTest, TheFocusStaysWithinTheBounds) {
    SimplePinchAndScroll* pan = AddPan(true);
    pan->hasBounds = true;
    // The bounds are ground coordinates: their first component limits world x, the second world z.
    // Looking straight down, the focus lies right below the camera, so the camera's own x and z
    // show the clamping.
    pan->boundsMin = {-1.0f, -2.0f};
    pan->boundsMax = {3.0f, 2.0f};
    Drag({-2000.0f, 0.0f}); // far to the right
    EXPECT_TRUE(Near(virtualCamera->transform()->position(), {3.0f, kCameraHeight, 0.0f}));
    Drag({0.0f, 2000.0f}); // far down
    EXPECT_TRUE(Near(virtualCamera->transform()->position(), {3.0f, kCameraHeight, -2.0f}));
    // The move counts from the clamped edge at x = 3: the excess of the earlier 2000 pixel drag is
    // not stored and need not be dragged back first. z stays at its limit of -2.
    Drag({100.0f, 0.0f}); // back within: free again
    EXPECT_TRUE(Near(virtualCamera->transform()->position(),
                     {3.0f - 100.0f * WorldPerPixel(kCameraHeight), kCameraHeight, -2.0f}));
}

} // namespace
