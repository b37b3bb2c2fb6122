/*
 * Places overlay canvases, supplies the view matrix and pointer ray for a canvas, and sorts root
 * canvases for drawing. An overlay lives in a space where one world unit is one screen pixel and
 * the origin is a screen corner. UpdatePlacement, ViewProjection and ScreenPointRay all rely on
 * that space, so they must change together. World space canvases go through a camera instead, and
 * may have none. OnEnable and OnDisable keep the list that RootCanvasesInDrawOrder reads.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/EnabledComponents.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {

// depth is the number of steps up to the root; a root itself gives 0.
const GameObject* RootOf(const GameObject& object, int& depth) {
    const GameObject* root = &object;
    for (depth = 0; root->parent(); root = root->parent()) ++depth;
    return root;
}

// A root whose scene is not in the loaded list gets the index past the end and so sorts last.
int SceneIndexOf(const GameObject& root) {
    const auto& scenes = World::LoadedScenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].get() == root.scene()) return static_cast<int>(i);
    return static_cast<int>(scenes.size());
}

constexpr float kTolerance = 1e-4f;

bool NearlyEqual(const glm::vec3& a, const glm::vec3& b) {
    // The allowance grows with the size of b: about 0.0001 near zero, about 0.1 for a length of
    // 1000.
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(kTolerance * (1.0f + glm::length(b)))));
}

} // namespace

// Ordered by scene, then by sibling index from the root down; an object comes before its
// children. Walks up from both, so nothing is allocated.
bool IsBeforeInHierarchy(const GameObject& a, const GameObject& b) {
    int depthA = 0, depthB = 0;
    const GameObject* rootA = RootOf(a, depthA);
    const GameObject* rootB = RootOf(b, depthB);
    if (rootA != rootB) {
        const int sceneA = SceneIndexOf(*rootA), sceneB = SceneIndexOf(*rootB);
        if (sceneA != sceneB) return sceneA < sceneB;
        return rootA->transform()->GetSiblingIndex() < rootB->transform()->GetSiblingIndex();
    }
    const GameObject* x = &a;
    const GameObject* y = &b;
    // Lifts the deeper object to the other's level; at most one of these two loops runs.
    for (int depth = depthA; depth > depthB; --depth) x = x->parent();
    for (int depth = depthB; depth > depthA; --depth) y = y->parent();
    if (x == y) return depthA < depthB; // one holds the other: the holder comes first
    // Climbs in step until both are children of one parent, which must happen as the root is
    // shared. For Root/A/X against Root/B, x has already been lifted to A, so A and B are compared
    // by sibling index.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return x->transform()->GetSiblingIndex() < y->transform()->GetSiblingIndex();
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not count itself.
    for (GameObject* at = gameObject()->parent(); at; at = at->parent())
        if (at->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay) return 1.0f;
    const auto* scaler = gameObject()->GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactor(glm::vec2(Screen::sizePixels())) : 1.0f;
}

Camera* Canvas::eventCamera() const {
    if (renderMode != CanvasRenderMode::WorldSpace) return nullptr;
    // The main camera stands in when none is set; the result can still be null, which callers
    // check.
    return worldCamera ? worldCamera.Get() : Camera::main();
}

void Canvas::UpdatePlacement() {
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay) return;
    RectTransform* rect = RectTransform::Ensure(*gameObject());
    const glm::vec2 screen(Screen::sizePixels());
    const float scale = scaleFactor();
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->pivot = glm::vec2(0.5f);
    rect->anchoredPosition = glm::vec2(0.0f);
    // Size in canvas units: a 1920x1080 screen at scale 1.5 gives 1280x720, and the scale set
    // below stretches that back over the whole screen.
    rect->sizeDelta = screen / scale;

    Transform* own = transform();
    // The pivot is the middle of the rect, so the canvas sits at the middle of the screen.
    const glm::vec3 position(screen * 0.5f, 0.0f);
    // Compared with a tolerance: positions read back through the matrix are not exact, and
    // a needless write would re-place the whole tree every frame.
    if (!NearlyEqual(own->position(), position)) own->SetPosition(position);
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    if (std::abs(glm::dot(own->rotation(), upright)) < 1.0f - kTolerance) own->SetRotation(upright);
    const Transform* parent = own->parent();
    const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
    // Cancels the parent's scale so that the world scale equals the factor: 2 under a parent
    // scaled 0.5 needs a local scale of 4.
    const glm::vec3 localScale = glm::vec3(scale) / parentScale;
    if (!NearlyEqual(own->localScale(), localScale)) own->SetLocalScale(localScale);
}

bool Canvas::ViewProjection(glm::ivec2 screenPixels, glm::mat4& out) const {
    if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        out = glm::ortho(0.0f, static_cast<float>(screenPixels.x), 0.0f, static_cast<float>(screenPixels.y), -1000.0f,
                         1000.0f);
        return true;
    }
    const Camera* camera = eventCamera();
    if (!camera) return false;
    out = camera->ViewProjectionMatrix();
    return true;
}

bool Canvas::ScreenPointRay(glm::vec2 screenPixel, Ray& out) const {
    if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        // Starts at one end of the depth range used in ViewProjection and points along +z, so it
        // crosses elements anywhere in that range.
        out = Ray{glm::vec3(screenPixel, -1000.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
        return true;
    }
    const Camera* camera = eventCamera();
    if (!camera) return false;
    out = camera->ScreenPointToRay(screenPixel);
    return true;
}

void Canvas::RootCanvasesInDrawOrder(std::vector<Canvas*>& canvases) {
    // Empties the caller's vector but keeps its capacity, so reusing one saves allocations.
    canvases.clear();
    for (const Ref<Canvas>& canvas : EnabledComponents<Canvas>::Get())
        if (canvas->isRootCanvas()) canvases.push_back(canvas.Get());
    // The hierarchy settles every tie (one canvas per object), so an unstable sort gives the
    // same order without a stable sort's scratch buffer.
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
        // When just one is an overlay, the other goes first, so overlays are drawn later and end
        // up on top whatever their sortingOrder.
        if (aOverlay != bOverlay) return bOverlay;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return IsBeforeInHierarchy(*a->gameObject(), *b->gameObject());
    });
}

void Canvas::Awake() { RectTransform::Ensure(*gameObject()); }
void Canvas::OnEnable() { EnabledComponents<Canvas>::Add(this); }
void Canvas::OnDisable() { EnabledComponents<Canvas>::Remove(this); }

} // namespace Engine
