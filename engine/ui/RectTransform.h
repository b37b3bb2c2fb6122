#pragma once
#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/reflect/TypeRegistry.h"

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace Engine {

class GameObject;

// An axis-aligned rectangle: x, y is the bottom-left corner (y grows upwards).
struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    bool operator==(const UiRect&) const = default;
};

// The layout rectangle of a UI object, kept beside its Transform. The anchors are
// fractions of the parent's rectangle (min == max pins a point, min != max stretches);
// anchoredPosition places the pivot relative to the anchor point; sizeDelta is the size
// added to what the anchors span. Local scale and rotation come from the Transform; the
// layout writes the Transform's local x and y (z stays). A RectTransform whose parent has
// none lays out against an empty rectangle at the parent's origin (a canvas root).
class RectTransform final : public Component {
public:
    static constexpr std::string_view kTypeName = "RectTransform";

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    static void Reflect(TypeBuilder<RectTransform>& type) {
        type.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
    }

    // The object's RectTransform, added when it has none.
    static RectTransform* Ensure(GameObject& object);

    // The nearest ancestor's RectTransform, or null at a canvas root.
    RectTransform* parentRect() const;
    // The rectangle in the object's own space, relative to its pivot.
    UiRect rect() const;
    // Where the pivot stands in the parent's space (the Transform's local x, y).
    glm::vec2 LocalPivotPosition() const;
    // Writes the layout into the Transform's local position when it moved.
    void ApplyLayout();
    // Lays this object and its ancestors out, root first (a screen-space canvas at the root
    // is placed over the screen first), so world queries are current.
    void ApplyLayoutUpwards();
    // Lays out the subtree below (and including) this object, parents first.
    void ApplyLayoutDownwards();

    // Bottom-left, top-left, top-right, bottom-right, in world space (screen pixels
    // under a screen-space canvas).
    std::array<glm::vec3, 4> GetWorldCorners();
    // Where a world ray crosses the rectangle's plane, in the object's own space; empty
    // when the ray runs parallel to the plane or the plane is behind its origin.
    std::optional<glm::vec2> RaycastLocal(const Ray& ray);

    // Convenience setters that keep the Transform in step.
    void SetAnchoredPosition(glm::vec2 position);
    void SetSizeDelta(glm::vec2 size);
    // Sets the size along the parent's axes whatever the anchors are.
    void SetSizeWithCurrentAnchors(glm::vec2 size);
    // Stretches over the whole parent rectangle (anchors 0..1, no offsets).
    void StretchToParent();
};

// The rectangle a RectTransform takes in its parent's space (relative to the parent's
// pivot), from the parent's rectangle: the one formula behind every layout query.
UiRect LayoutInParent(const RectTransform& child, const UiRect& parentRect);

} // namespace Engine
