#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Ray.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

#include <functional>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace Engine {

class Graphic;

// Decides whether a graphic takes a pointer at a screen pixel (bottom-left origin); false
// lets the pointer through to whatever lies below.
using HitTestFilter = std::function<bool(const Graphic& graphic, glm::vec2 screenPixel)>;

enum class CanvasRenderMode {
    ScreenSpaceOverlay, // over the whole screen, one canvas unit = scale factor pixels
    WorldSpace,         // a rectangle in the world, seen through a camera
};

// The root of a UI tree. Everything below it with a RectTransform lays out inside its
// rectangle and draws in hierarchy order. World-space canvases draw before screen-space
// ones; within each kind, lower sortingOrder first, then hierarchy order. A canvas below
// another canvas is part of that canvas's tree (its own mode and order are not used).
class Canvas final : public Component {
public:
    static constexpr std::string_view kTypeName = "Canvas";

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // The camera of a world-space canvas; the main camera when empty.
    Ref<Camera> worldCamera;

    static void Reflect(TypeBuilder<Canvas>& type) {
        type.Field("renderMode", &Canvas::renderMode)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("worldCamera", &Canvas::worldCamera);
    }

    // No other canvas above it.
    bool isRootCanvas() const;
    // Screen pixels per canvas unit of a screen-space canvas (its CanvasScaler's, else 1);
    // 1 for a world-space canvas.
    float scaleFactor() const;
    // The camera a world-space canvas is seen through; null for screen space or when none.
    Camera* eventCamera() const;

    // Places a screen-space canvas over the screen (Screen size): its rectangle is the screen divided by
    // the scale factor, its world units are screen pixels. World-space canvases keep their
    // own placement.
    void UpdatePlacement();
    // Canvas world space to clip space; false when a world-space canvas has no camera.
    bool ViewProjection(glm::ivec2 screenPixels, glm::mat4& out) const;
    // The pointer's ray in world space through a screen pixel; false as above.
    bool ScreenPointRay(glm::vec2 screenPixel, Ray& out) const;

    void SetHitTestFilter(HitTestFilter filter) { hitTestFilter_ = std::move(filter); }
    const HitTestFilter& hitTestFilter() const { return hitTestFilter_; }

    // Enabled, live root canvases in the order they draw, into canvases (cleared first).
    static void RootCanvasesInDrawOrder(std::vector<Canvas*>& canvases);

    // When it becomes part of a live hierarchy: gives the object a RectTransform.
    void Awake() override;
    // Joins and leaves the list of canvases that draw and take pointers.
    void OnEnable() override;
    void OnDisable() override;

private:
    HitTestFilter hitTestFilter_; // runtime only
};

// Orders two objects as a depth-first walk of the loaded scenes meets them.
bool IsBeforeInHierarchy(const GameObject& a, const GameObject& b);

} // namespace Engine
