/*
 * Checks the camera's conversions between world and screen, and which camera counts as the main
 * one. The fixture fixes the screen size and puts one camera at the origin, so expected pixels can
 * be worked out by hand. A table of points covers the projection, further tests turn or move the
 * camera, and another sends projected points back through ScreenPointToRay to see that the two
 * conversions agree. The final test changes tag, enabled state and active state step by step, each
 * step building on the one before.
 */
#include "RenderTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

using namespace Engine;
using namespace RenderTest;

namespace {

class CameraTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The expected pixels below assume this size: 160 by 288, with the middle at (80, 144).
        Screen::SetSizePixels({kWidthPixels, kHeightPixels});
        camera = GameObject::Create("Camera")->AddComponent<Camera>(); // at the origin, looking along +z
    }
    Camera* camera = nullptr;
};

struct ProjectionCase {
    const char* what;
    glm::vec3 world;
    // Depth is the distance along the view direction in world units, not a value scaled to 0..1,
    // and is negative behind the camera.
    glm::vec3 expected; // pixels from the bottom-left, then depth
};

// WithParamInterface adds the parameter to the existing fixture, which the plain TEST_F tests go
// on using without one.
class WorldToScreenTest : public CameraTest, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(WorldToScreenTest, ProjectsLeftHandedWithOriginBottomLeft) {
    const glm::vec3 screen = camera->WorldToScreenPoint(GetParam().world);
    EXPECT_NEAR(screen.x, GetParam().expected.x, 1e-2f);
    EXPECT_NEAR(screen.y, GetParam().expected.y, 1e-2f);
    EXPECT_NEAR(screen.z, GetParam().expected.z, 1e-4f);
}

// About 5.77. The width follows from the aspect ratio, 5.77 * 160 / 288, or about 3.21. Half of
// each, to the left and down, lands halfway from the middle to the edges, at (40, 72).
const float kTopAtTen = 10.0f * std::tan(glm::radians(30.0f)); // half of the 60 degree view, 10 ahead
const float kRightAtTen = kTopAtTen * static_cast<float>(kWidthPixels) / static_cast<float>(kHeightPixels);

INSTANTIATE_TEST_SUITE_P(
    Points, WorldToScreenTest,
    ::testing::Values(ProjectionCase{"ahead", {0.0f, 0.0f, 10.0f}, {80.0f, 144.0f, 10.0f}},
                      ProjectionCase{"top edge", {0.0f, kTopAtTen, 10.0f}, {80.0f, 288.0f, 10.0f}},
                      ProjectionCase{"right edge", {kRightAtTen, 0.0f, 10.0f}, {160.0f, 144.0f, 10.0f}},
                      ProjectionCase{
                          "left, lower", {-kRightAtTen / 2, -kTopAtTen / 2, 10.0f}, {40.0f, 72.0f, 10.0f}},
                      ProjectionCase{"behind", {0.0f, 0.0f, -5.0f}, {80.0f, 144.0f, -5.0f}}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Test names may not hold spaces or commas, so "left, lower" becomes "leftlower". The cast
        // matters because isalnum is undefined for negative char values.
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

TEST_F(CameraTest, TurningRightBringsPlusXAhead) {
    camera->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
    const glm::vec3 screen = camera->WorldToScreenPoint({10.0f, 0.0f, 0.0f});
    EXPECT_NEAR(screen.x, 80.0f, 1e-2f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
    // +z, ahead before the turn, is now on the left.
    EXPECT_LT(camera->WorldToScreenPoint({5.0f, 0.0f, 2.0f}).x, 80.0f);
}

TEST_F(CameraTest, RayThroughAProjectedPointPassesThroughIt) {
    camera->transform()->SetPosition({3.0f, 7.0f, -9.0f});
    camera->transform()->SetEulerAngles({35.0f, -20.0f, 0.0f});
    for (const glm::vec3 target :
         {glm::vec3(0.0f), glm::vec3(-2.0f, 1.0f, 4.0f), glm::vec3(1.5f, -0.5f, -2.0f)}) {
        const glm::vec3 screen = camera->WorldToScreenPoint(target);
        const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The direction has length one, so this dot product is the distance along the ray to the
        // point nearest the target. If the ray passes through the target, that point is the target
        // itself.
        const float along = glm::dot(target - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_LT(glm::length(ray.GetPoint(along) - target), 1e-3f);
    }
}

TEST_F(CameraTest, RayStartsOnTheNearPlane) {
    camera->nearClipPlane = 0.5f;
    const Ray ray = camera->ScreenPointToRay({80.0f, 144.0f});
    // The camera is at the origin looking along +z, so the ray through the middle pixel starts at
    // z = 0.5, the near distance, and not at the camera.
    EXPECT_NEAR(ray.origin.z, 0.5f, 1e-4f);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabled) {
    Camera* tagged = GameObject::Create("Tagged")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera); // nothing tagged yet: the first
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    // A tag does not help a disabled camera: the choice falls back to the untagged one that is
    // still enabled.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again so that it would be the main camera if it lived; with the other still
    // inactive, null shows that the destroyed one is forgotten.
    tagged->SetEnabled(true);
    Object::DestroyImmediate(tagged->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
