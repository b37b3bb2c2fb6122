#pragma once
#include <glm/vec2.hpp>

namespace Engine {

// One pointer event: which pointer (the Input touch's fingerId) and where, in screen
// pixels with the origin bottom-left.
struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};
};

// What a UI component implements to take pointer events from UiEventSystem. The event goes
// to the nearest enabled handler on the hit graphic's object or its ancestors.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // A pointer went down over it.
    virtual void OnPointerDown(const PointerEvent&) {}
    // The pointer that went down over it came up (over it or not) or was cancelled.
    virtual void OnPointerUp(const PointerEvent&) {}
    // After OnPointerUp, when the pointer came up over the handler it went down on.
    virtual void OnPointerClick(const PointerEvent&) {}

    // False while it ignores pointers (a button or field switched off); taps still stop at it.
    virtual bool IsInteractable() const { return true; }

    // Handlers that take keyboard focus when pressed (input fields).
    virtual bool IsSelectable() const { return false; }
    // It became the selected handler.
    virtual void OnSelect() {}
    // It stopped being selected (another press elsewhere, or it asked to).
    virtual void OnDeselect() {}
    // Every frame while it is selected, after pointer events.
    virtual void OnSelectedUpdate() {}
};

} // namespace Engine
