/*
 * Works out camera positions and pan limits by projecting boxes of the board onto the screen and
 * comparing them with the area left free by the HUD and tray. Update watches the board and screen
 * for changes and renews the limits, which themselves come from the same framing search that
 * FitBoard uses to move the camera. That search slides the eye parallel to the ground to centre a
 * box and changes distance to make it fit. Start must have found the virtual camera before
 * FitBoard can move anything or FollowOffsetFor can compute a new offset.
 */
#include "src/Scripts/BoardView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "src/Scripts/HexSpawner.h"
#include "src/Scripts/Look/LookMeshes.h"
#include "src/Scripts/UI/HudArea.h"

#include <algorithm>
#include <cmath>

namespace {

// Bounds of the search along the view direction. 32 halvings shrink the 399.5 units between them
// to less than a millionth.
constexpr float kNearestFramingDistance = 0.5f;
constexpr float kFarthestFramingDistance = 400.0f;
constexpr int kFramingSearchSteps = 32;
// One slide is not exact under perspective, because the box's outline changes as the eye moves;
// each further pass corrects what is left.
constexpr int kCentringSteps = 4;

// Where a ray meets the board's ground (y = 0); false when it runs away from it.
bool GroundPoint(const Engine::Ray& ray, glm::vec3& point) {
    // A ray almost level with the ground would divide by nearly zero.
    if (std::fabs(ray.direction.y) < 1e-6f) return false;
    // From height 10 with direction.y -0.5, the ground is 20 along the ray.
    const float along = -ray.origin.y / ray.direction.y;
    // Written as a negated test so that NaN is refused too.
    if (!(along > 0.0f)) return false;
    point = ray.GetPoint(along);
    return true;
}

// The screen bounds of the box's corners seen from eye; false when one lies behind the camera.
bool ProjectedBounds(const Engine::Camera& camera, const glm::vec3& eye, const glm::vec3& low, const glm::vec3& high,
                     Engine::UiRect& out) {
    // Extremes that the first projected corner replaces.
    glm::vec2 least(1e9f), most(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks low or high on one axis: 5 is binary 101, so high x, low y,
        // high z.
        const glm::vec3 point((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
        const glm::vec3 screen = camera.WorldToScreenPointFrom(eye, point);
        if (screen.z <= camera.nearClipPlane) return false;
        least = glm::min(least, glm::vec2(screen));
        most = glm::max(most, glm::vec2(screen));
    }
    out = {least.x, least.y, most.x - least.x, most.y - least.y};
    return true;
}

// Takes share off each side: a width of 1000 with 0.05 loses 50 left and right, leaving 900.
Engine::UiRect Shrunk(const Engine::UiRect& rect, float share) {
    const glm::vec2 inset = rect.size() * share;
    return {rect.x + inset.x, rect.y + inset.y, rect.width - 2.0f * inset.x, rect.height - 2.0f * inset.y};
}


// The camera's distance to the ground along its view from eye.
float ViewDistanceFrom(const glm::vec3& eye, const glm::vec3& forward) {
    // Height 10 with forward.y -0.5 gives 20. A view that is level or upwards gives -1, which the
    // callers' comparisons let lose to larger values.
    return forward.y < -1e-6f ? eye.y / -forward.y : -1.0f;
}

} // namespace

void BoardView::Awake() {
    SingletonMono::Awake();
    pan = gameObject()->GetComponent<CorvoStudio::Tools::SimplePinchAndScroll>();
}

void BoardView::Start() {
    if (Engine::GameObject* camera = Engine::GameObject::FindWithTag(HexSpawner::kVirtualCameraTag))
        virtualCamera = camera->GetComponent<Engine::VirtualCamera>();
    // Without a virtual camera this stays 0, and FitBoard then has nothing to move.
    if (virtualCamera) sceneDistance_ = ViewDistanceFrom(virtualCamera->transform()->position(), virtualCamera->transform()->forward());
}

HexSpawner* BoardView::Spawner() const {
    // A failed search is not remembered, so the lookup is repeated on the next call until the
    // spawner exists.
    if (!spawner_) {
        Engine::GameObject* object = Engine::GameObject::Find(kSpawnerName);
        spawner_ = object ? object->GetComponent<HexSpawner>() : nullptr;
    }
    return spawner_.Get();
}

void BoardView::Update() {
    const HexSpawner* spawner = Spawner();
    if (!spawner) return;
    const int tiles = spawner->generatedHextileParent ? spawner->generatedHextileParent->childCount() : 0;
    const int slots = spawner->generatedIndicatorParent ? spawner->generatedIndicatorParent->childCount() : 0;
    const glm::ivec2 screen = Engine::Screen::sizePixels();
    // Compares child counts and screen size, not positions, to keep the frame path cheap. The
    // known counts start at -1, so the first frame with a spawner gets past this test.
    if (tiles == knownTiles_ && slots == knownSlots_ && screen == knownScreen_) return;
    knownTiles_ = tiles;
    knownSlots_ = slots;
    knownScreen_ = screen;
    RefreshLimits();
}

bool BoardView::TrayRect(Engine::UiRect& rect) const {
    const HexSpawner* spawner = Spawner();
    const Engine::Transform* backdrop = spawner ? spawner->transform()->Find(kTrayBackdropPath) : nullptr;
    const Engine::Camera* camera = Engine::Camera::main();
    // A hidden tray takes no room from the board.
    if (!backdrop || !backdrop->gameObject()->activeInHierarchy() || !camera) return false;
    const glm::vec2 half(0.5f * Look::kTrayShelfWidth, 0.5f * Look::kTrayShelfHeight);
    glm::vec2 least(1e9f), most(-1e9f);
    // The shelf's corners in the backdrop's own space; TransformPoint brings in its placement
    // before projection.
    for (const glm::vec3 corner : {glm::vec3(-half.x, -half.y, 0.0f), glm::vec3(half.x, -half.y, 0.0f),
                                   glm::vec3(-half.x, half.y, 0.0f), glm::vec3(half.x, half.y, 0.0f)}) {
        const glm::vec3 screen = camera->WorldToScreenPoint(backdrop->TransformPoint(corner));
        // A point behind the camera has no usable screen position, so the whole rectangle is given
        // up.
        if (screen.z <= 0.0f) return false;
        least = glm::min(least, glm::vec2(screen));
        most = glm::max(most, glm::vec2(screen));
    }
    rect = {least.x, least.y, most.x - least.x, most.y - least.y};
    return true;
}

Engine::UiRect BoardView::FreeArea() const {
    std::vector<Engine::UiRect> extra;
    Engine::UiRect tray;
    if (TrayRect(tray)) extra.push_back(tray);
    return HudArea::FreeBoardArea(extra);
}

bool BoardView::HasPlacedTiles() const {
    const HexSpawner* spawner = Spawner();
    return spawner && spawner->generatedHextileParent && spawner->generatedHextileParent->childCount() > 0;
}

bool BoardView::BoardBounds(glm::vec3& low, glm::vec3& high) const {
    const HexSpawner* spawner = Spawner();
    if (!spawner) return false;
    bool any = false;
    for (const auto& parent : {spawner->generatedHextileParent, spawner->generatedIndicatorParent}) {
        if (!parent) continue;
        for (int i = 0; i < parent->childCount(); ++i) {
            const glm::vec3 at = parent->GetChild(i)->position();
            // The first child seeds both corners, so the caller's initial values do not matter.
            if (!any) low = high = at;
            low = glm::min(low, at);
            high = glm::max(high, at);
            any = true;
        }
    }
    if (!any) return false;
    // Positions are tile centres, so the box grows by a tile's extent. A single tile at (2, 0, 3)
    // gives (1.4, 0, 2.4) to (2.6, 0.4, 3.6).
    low -= glm::vec3(kTileHalfWidth, 0.0f, kTileHalfWidth);
    high += glm::vec3(kTileHalfWidth, kTileHeight, kTileHalfWidth);
    low.y = 0.0f;
    return true;
}

glm::vec3 BoardView::FramingEye(const glm::vec3& low, const glm::vec3& high, float nearestDistance) const {
    const Engine::Camera* camera = Engine::Camera::main();
    const Engine::Transform* rig = virtualCamera ? virtualCamera->transform() : (camera ? camera->transform() : nullptr);
    // With no camera the origin is returned, which ViewDistanceFrom reads as distance 0 when the
    // view points down.
    if (!camera || !rig) return glm::vec3(0.0f);
    const glm::vec3 forward = camera->transform()->forward();
    const Engine::UiRect area = Shrunk(FreeArea(), fitMarginShare);
    const glm::vec3 centre(0.5f * (low.x + high.x), 0.0f, 0.5f * (low.z + high.z));

    // Places the eye at distance along the view, then slides it until the box's screen
    // bounds are centred in the area; false when the box does not fit there.
    auto place = [&](float distance, glm::vec3& eye) {
        eye = centre - forward * distance;
        Engine::UiRect seen;
        for (int step = 0; step < kCentringSteps; ++step) {
            if (!ProjectedBounds(*camera, eye, low, high, seen)) return false;
            glm::vec3 atBox, atArea;
            if (!GroundPoint(camera->ScreenPointToRayFrom(eye, seen.center()), atBox) ||
                !GroundPoint(camera->ScreenPointToRayFrom(eye, area.center()), atArea))
                return false;
            // Only x and z change, so the eye's height, and with it the view distance, is kept. If
            // the box's middle meets the ground at x = 3 and the area's at x = 1, the eye moves by
            // +2.
            eye += glm::vec3(atBox.x - atArea.x, 0.0f, atBox.z - atArea.z);
        }
        // Measured again, since the last slide has changed the outline.
        return ProjectedBounds(*camera, eye, low, high, seen) && seen.width <= area.width && seen.height <= area.height;
    };
    glm::vec3 eye;
    float nearest = kNearestFramingDistance, farthest = kFarthestFramingDistance;
    // When even the farthest distance does not fit the box, that eye is returned as the best
    // available.
    if (!place(farthest, eye)) return eye;
    // The wanted minimum distance is taken at once if the box fits there; otherwise the search
    // finds one that does.
    if (nearestDistance > nearest && place(nearestDistance, eye)) return eye;
    // Bisection: farthest is a distance known to fit throughout, while nearest rises past those
    // that fail. The first try is at 200.25.
    for (int step = 0; step < kFramingSearchSteps; ++step) {
        const float middle = 0.5f * (nearest + farthest);
        glm::vec3 tried;
        if (place(middle, tried)) farthest = middle;
        else nearest = middle;
    }
    // Eyes tried in the loop are thrown away, so the eye is computed once more for the distance
    // that won.
    place(farthest, eye);
    return eye;
}

bool BoardView::FitBoard() {
    // While a follow target is set, it governs the camera's position.
    if (!virtualCamera || virtualCamera->follow) return false;
    glm::vec3 low, high;
    if (!BoardBounds(low, high)) return false;
    RefreshLimits();
    // A small board is shown at the scene's distance, not blown up to fill the screen.
    const glm::vec3 eye = FramingEye(low, high, sceneDistance_);
    Engine::Transform* rig = virtualCamera->transform();
    // A fitSeconds of zero or less jumps there without a tween.
    if (fitSeconds > 0.0f) Engine::TweenMove(rig, eye, fitSeconds).SetEase(Engine::Ease::OutCubic);
    else rig->SetPosition(eye);
    return true;
}

glm::vec3 BoardView::FollowOffsetFor(const glm::vec3& slotPosition) const {
    const Engine::Camera* camera = Engine::Camera::main();
    // Without a main camera the present offset is kept.
    if (!camera || !virtualCamera) return virtualCamera ? virtualCamera->followOffset : glm::vec3(0.0f);
    const glm::vec3 eye = virtualCamera->transform()->position();
    const Engine::UiRect area = FreeArea();
    const glm::vec3 low = slotPosition - glm::vec3(kTileHalfWidth, 0.0f, kTileHalfWidth);
    const glm::vec3 high = slotPosition + glm::vec3(kTileHalfWidth, kTileHeight, kTileHalfWidth);
    Engine::UiRect seen;
    // Slide the view until the slot's box, not just its centre, sits in the middle of the area;
    // the slots around it, the next ones the player presses, stay in view with it.
    glm::vec3 moved = eye;
    // Starts from the present eye and slides only in x and z, which preserves the player's zoom.
    // If a projection fails, the eye reached so far is used.
    for (int step = 0; step < kCentringSteps; ++step) {
        glm::vec3 atBox, atArea;
        if (!ProjectedBounds(*camera, moved, low, high, seen) ||
            !GroundPoint(camera->ScreenPointToRayFrom(moved, seen.center()), atBox) ||
            !GroundPoint(camera->ScreenPointToRayFrom(moved, area.center()), atArea))
            break;
        moved += glm::vec3(atBox.x - atArea.x, 0.0f, atBox.z - atArea.z);
    }
    // An offset relative to the slot: eye (5, 10, -3) and slot (2, 0, 1) give (3, 10, -4).
    return moved - slotPosition;
}

void BoardView::RefreshLimits() {
    if (!pan) return;
    const Engine::Camera* camera = Engine::Camera::main();
    glm::vec3 low, high;
    if (!camera || !BoardBounds(low, high)) {
        // With no board there is nothing to hold the pan to, so old bounds must not stay in force.
        pan->hasBounds = false;
        return;
    }
    const glm::vec3 forward = camera->transform()->forward();
    pan->hasBounds = true;
    // The box already reaches half a tile past the outermost centre, so that half is taken off the
    // margin. With a centre at x = 2, the box ends at 2.6 and the limit is 2.6 + (1.0 - 0.6) =
    // 3.0.
    pan->boundsMin = glm::vec2(low.x, low.z) - glm::vec2(boundsMarginUnits - kTileHalfWidth);
    pan->boundsMax = glm::vec2(high.x, high.z) + glm::vec2(boundsMarginUnits - kTileHalfWidth);
    const Engine::UiRect area = FreeArea();
    // Stored as a share of the screen: a centre at pixel 540 of 1080 becomes 0.5.
    pan->focusScreenFraction = area.center() / glm::vec2(Engine::Screen::sizePixels());
    const float whole = ViewDistanceFrom(FramingEye(low, high), forward);
    const glm::vec3 tile(kTileHalfWidth, kTileHeight, kTileHalfWidth);
    // A one-tile box at the origin, from (-0.6, 0, -0.6) to (0.6, 0.4, 0.6). Any spot would do, as
    // framing centres the box anyway.
    const float one = ViewDistanceFrom(FramingEye(-tile * glm::vec3(1, 0, 1), tile), forward);
    pan->minDistance = std::max(one, 0.0f);
    // A whole-board distance of 20 allows 26; one of 5 gives 6.5, so a scene distance of 15 wins.
    // Including minDistance keeps the range from turning inside out.
    pan->maxDistance = std::max({whole * zoomOutBeyondFit, sceneDistance_, pan->minDistance});
}
