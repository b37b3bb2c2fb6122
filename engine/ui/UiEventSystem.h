#pragma once
#include "engine/ui/Canvas.h"

#include <glm/vec2.hpp>

namespace Engine {

class Component;
class GameObject;
class Graphic;
class PointerHandler;

// Turns Input's pointers into UI events once a frame. For every pointer it finds the
// topmost raycast-target graphic under it (last in draw order, skipping disabled graphics,
// inactive objects and graphics that a hit-test filter or a GraphicHitFilter beside them
// refuses); a pointer going down presses the nearest PointerHandler above that graphic, and
// coming up over the same handler clicks it. A press on a selectable handler selects it; a press anywhere else deselects.
class UiEventSystem {
public:
    // One frame: pointer events, then the selected handler's update. UiSystem runs it at the
    // start of every frame, after input arrived and before any Update.
    static void Process();

    // The topmost graphic that takes a pointer at the screen pixel, or null.
    static Graphic* Raycast(glm::vec2 screenPixel);
    static bool IsPointerOverUi(glm::vec2 screenPixel) { return Raycast(screenPixel) != nullptr; }
    // The pointer handler a press on the graphic goes to: the nearest enabled one on its object
    // or above it; null when none.
    static Component* HandlerOf(const Graphic* graphic);
    // The same for a press that lands on the object itself.
    static Component* HandlerAbove(GameObject* object);
    // What Process found under the pointer this frame; null when nothing or unknown pointer.
    static Graphic* HitUnderPointer(int pointerId);

    // A filter every canvas's graphics must pass (besides their canvas's own filter).
    static void SetHitTestFilter(HitTestFilter filter);

    static PointerHandler* selected();
    // Selects a handler component (null deselects); the previous one gets OnDeselect first.
    static void SetSelected(Component* handler);

    // Forgets presses, hits, the selection and the global filter (tests, shutdown).
    static void Reset();
};

} // namespace Engine
