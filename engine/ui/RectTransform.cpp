/*
 * Turns anchors, pivot and offsets into rectangles and writes the resulting pivot positions into
 * Transforms. Rectangles are recomputed up the parent chain on each query, so they follow field
 * changes at once, while a Transform follows only when layout is applied. World-space queries
 * therefore lay out the ancestors first. A size change lays out the whole subtree, because the
 * children's anchors depend on it; a position change lays out this object alone.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <vector>

namespace Engine {

// Along x, a parent from -200 to 200 with anchors 0 and 1, sizeDelta -20, pivot 0.5 and
// anchoredPosition 0 gives size 380, the pivot at 0 and the left edge at -190: a margin of 10 on
// each side.
UiRect LayoutInParent(const RectTransform& child, const UiRect& parentRect) {
    const glm::vec2 parentMin = parentRect.min();
    const glm::vec2 parentSize = parentRect.size();
    const glm::vec2 anchorLow = parentMin + child.anchorMin * parentSize;
    const glm::vec2 anchorHigh = parentMin + child.anchorMax * parentSize;
    const glm::vec2 size = (anchorHigh - anchorLow) + child.sizeDelta;
    const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * child.pivot + child.anchoredPosition;
    const glm::vec2 min = pivotAt - child.pivot * size;
    return {min.x, min.y, size.x, size.y};
}

RectTransform* RectTransform::Ensure(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return existing;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject()->parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::rect() const {
    const RectTransform* parent = parentRect();
    const UiRect inParent = LayoutInParent(*this, parent ? parent->rect() : UiRect{});
    const glm::vec2 size = inParent.size();
    // Only the size is taken from the parent's space. The pivot is the origin here, so width 100
    // with pivot 0.5 runs from -50 to 50.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::LocalPivotPosition() const {
    const RectTransform* parent = parentRect();
    const UiRect inParent = LayoutInParent(*this, parent ? parent->rect() : UiRect{});
    return inParent.min() + pivot * inParent.size();
}

void RectTransform::ApplyLayout() {
    if (!parentRect()) return; // a root keeps the placement its Transform was given
    Transform* own = transform();
    const glm::vec2 at = LocalPivotPosition();
    const glm::vec3 current = own->localPosition();
    if (current.x != at.x || current.y != at.y) own->SetLocalPosition({at.x, at.y, current.z});
}

void RectTransform::ApplyLayoutUpwards() {
    std::vector<RectTransform*> chain;
    for (RectTransform* at = this; at; at = at->parentRect()) chain.push_back(at);
    // The chain holds at least this object, so back() is valid. The canvas is placed before the
    // loop because the layouts below it are computed from its rectangle.
    if (auto* canvas = chain.back()->gameObject()->GetComponent<Canvas>()) canvas->UpdatePlacement();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyLayout();
}

void RectTransform::ApplyLayoutDownwards() {
    ApplyLayout();
    for (auto& child : gameObject()->children())
        if (auto* childRect = child->GetComponent<RectTransform>()) childRect->ApplyLayoutDownwards();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    ApplyLayoutUpwards();
    const UiRect local = rect();
    const glm::mat4& toWorld = transform()->localToWorldMatrix();
    const glm::vec2 corners[4] = {local.min(), {local.x, local.y + local.height}, local.max(),
                                  {local.x + local.width, local.y}};
    std::array<glm::vec3, 4> world;
    for (int i = 0; i < 4; ++i) world[i] = glm::vec3(toWorld * glm::vec4(corners[i], 0.0f, 1.0f));
    return world;
}

std::optional<glm::vec2> RectTransform::RaycastLocal(const Ray& ray) {
    ApplyLayoutUpwards();
    const glm::mat4 toLocal = transform()->worldToLocalMatrix();
    const glm::vec3 origin(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 direction(toLocal * glm::vec4(ray.direction, 0.0f));
    constexpr float kParallel = 1e-8f;
    if (std::abs(direction.z) < kParallel) return std::nullopt;
    // The rectangle lies at z = 0 in its own space: an origin at z 10 with direction z -2 crosses
    // it at distance 5.
    const float distance = -origin.z / direction.z;
    if (distance < 0.0f) return std::nullopt;
    return glm::vec2(origin + direction * distance);
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    anchoredPosition = position;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
    sizeDelta = size;
    ApplyLayoutDownwards();
}

void RectTransform::SetSizeWithCurrentAnchors(glm::vec2 size) {
    const RectTransform* parent = parentRect();
    const glm::vec2 parentSize = parent ? parent->rect().size() : glm::vec2(0.0f);
    // Solves the layout's size formula for sizeDelta: width 300 under a 400 wide parent with
    // anchors 0 and 0.5 needs 300 - 200 = 100.
    SetSizeDelta(size - (anchorMax - anchorMin) * parentSize);
}

void RectTransform::StretchToParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    // Called last, since it lays out the subtree and needs the new anchors and position in place.
    SetSizeDelta(glm::vec2(0.0f));
}

} // namespace Engine
