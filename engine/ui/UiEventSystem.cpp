/*
 * Casts every touch of the frame against the canvases, front to back, and passes the hit on to the
 * nearest enabled handler above the graphic. A press is remembered by pointer id until its
 * release, which is how an up finds the handler that got the down. All calls share one static
 * state. Process must run once a frame: it rebuilds the hits, ends presses whose pointer is gone,
 * and then updates the selected handler.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicHitFilter.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

#include <map>

namespace Engine {

namespace {

struct EventState {
    std::map<int, Ref<Component>> pressed; // pointer id -> the handler it went down on
    std::map<int, Ref<Graphic>> hits;      // pointer id -> this frame's topmost graphic
    // Either null or a component that is also a PointerHandler; SetSelected lets nothing else in.
    Ref<Component> selected;
    HitTestFilter globalFilter;

};

EventState& State() {
    static auto* state = new EventState();
    return *state;
}

// A cross-cast between two unrelated bases; null in gives null out.
PointerHandler* AsHandler(Component* component) { return dynamic_cast<PointerHandler*>(component); }

Component* FindHandler(const Graphic* graphic) { return UiEventSystem::HandlerOf(graphic); }

// False when an enabled filter beside the graphic refuses the pixel.
bool FiltersBesideAccept(const Graphic& graphic, glm::vec2 screenPixel) {
    for (const auto& component : graphic.gameObject()->components()) {
        const auto* filter = dynamic_cast<const GraphicHitFilter*>(component.get());
        if (filter && component->isActiveAndEnabled() && !filter->IsHitValid(screenPixel)) return false;
    }
    return true;
}

// Every test must pass, and the cheap flags come before the ray and the filters. An unset canvas
// or global filter refuses nothing.
bool TakesPointer(Graphic& graphic, const Canvas& canvas, const Ray& ray, glm::vec2 screenPixel) {
    if (!graphic.raycastTarget || !graphic.enabled()) return false;
    RectTransform* rect = graphic.rectTransform();
    if (!rect) return false;
    const auto local = rect->RaycastLocal(ray);
    if (!local || !graphic.HitsLocalPoint(*local)) return false;
    if (!FiltersBesideAccept(graphic, screenPixel)) return false;
    if (canvas.hitTestFilter() && !canvas.hitTestFilter()(graphic, screenPixel)) return false;
    const HitTestFilter& global = State().globalFilter;
    return !global || global(graphic, screenPixel);
}

// Selection changes before OnPointerDown. A press on the selected handler leaves it selected,
// while one on empty space or on a handler that is not selectable deselects.
void Press(const Touch& touch, Graphic* hit) {
    auto& state = State();
    Component* handler = FindHandler(hit);
    PointerHandler* pointerHandler = AsHandler(handler);
    const bool selects = pointerHandler && pointerHandler->IsSelectable();
    if (state.selected.Get() != handler) UiEventSystem::SetSelected(selects ? handler : nullptr);
    if (!handler) return;
    state.pressed[touch.fingerId] = Ref<Component>(handler);
    pointerHandler->OnPointerDown({touch.fingerId, touch.position});
}

// A click needs the down and the up to lead to the same handler, not the same graphic: down on one
// child graphic of a button and up on another still clicks. The press is erased before the
// callbacks, so it ends once.
void Release(const Touch& touch, Graphic* hit, bool canClick) {
    auto& state = State();
    auto found = state.pressed.find(touch.fingerId);
    if (found == state.pressed.end()) return;
    Ref<Component> pressed = found->second;
    state.pressed.erase(found);
    PointerHandler* handler = AsHandler(pressed.Get());
    if (!handler) return;
    const PointerEvent event{touch.fingerId, touch.position};
    handler->OnPointerUp(event);
    if (canClick && pressed.Get() == FindHandler(hit) && pressed->isActiveAndEnabled()) handler->OnPointerClick(event);
}

} // namespace

Graphic* UiEventSystem::Raycast(glm::vec2 screenPixel) {
    std::vector<Canvas*> canvases;
    Canvas::RootCanvasesInDrawOrder(canvases);
    // Both loops run backwards, as what is drawn last lies on top; the first graphic that takes
    // the pointer wins.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        Ray ray;
        if (!(*canvas)->ScreenPointRay(screenPixel, ray)) continue;
        (*canvas)->UpdatePlacement();
        const auto graphics = (*canvas)->gameObject()->GetComponentsInChildren<Graphic>();
        for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic)
            if (TakesPointer(**graphic, **canvas, ray, screenPixel)) return *graphic;
    }
    return nullptr;
}

void UiEventSystem::Process() {
    auto& state = State();
    state.hits.clear();
    std::map<int, bool> stillDown;
    // A pinch presses and clicks nothing (Input says when fingers pinch rather than tap).
    const bool pinching = Input::IsPinching();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        Graphic* hit = Raycast(touch.position);
        state.hits[touch.fingerId] = Ref<Graphic>(hit);
        switch (touch.phase) {
        case TouchPhase::Began:
            if (!pinching) Press(touch, hit);
            break;
        case TouchPhase::Ended: Release(touch, hit, !pinching); break;
        case TouchPhase::Canceled: Release(touch, hit, false); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: break;
        }
        stillDown[touch.fingerId] = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
    }
    // Presses whose pointer vanished without an up (input was reset) end without a click.
    for (auto it = state.pressed.begin(); it != state.pressed.end();) {
        // A pointer that ended this frame is in the map as well, but Release has already dropped
        // its press.
        if (stillDown.count(it->first)) {
            ++it;
            continue;
        }
        // No touch is left to give a position, so the handler gets (0, 0).
        if (PointerHandler* handler = AsHandler(it->second.Get())) handler->OnPointerUp({it->first, glm::vec2(0.0f)});
        it = state.pressed.erase(it);
    }
    if (Component* selected = state.selected.Get()) {
        if (!selected->isActiveAndEnabled()) SetSelected(nullptr);
        else AsHandler(selected)->OnSelectedUpdate();
    }
}

Component* UiEventSystem::HandlerOf(const Graphic* graphic) {
    return graphic ? HandlerAbove(graphic->gameObject()) : nullptr;
}

Component* UiEventSystem::HandlerAbove(GameObject* object) {
    // A disabled handler is passed over, so the press can reach one further up.
    for (GameObject* at = object; at; at = at->parent())
        for (const auto& component : at->components())
            if (AsHandler(component.get()) && component->isActiveAndEnabled()) return component.get();
    return nullptr;
}

Graphic* UiEventSystem::HitUnderPointer(int pointerId) {
    auto found = State().hits.find(pointerId);
    return found == State().hits.end() ? nullptr : found->second.Get();
}

void UiEventSystem::SetHitTestFilter(HitTestFilter filter) { State().globalFilter = std::move(filter); }

PointerHandler* UiEventSystem::selected() { return AsHandler(State().selected.Get()); }

// The new selection is stored before either callback, so selected() already names it inside
// OnDeselect. A component that is no PointerHandler deselects, as null does.
void UiEventSystem::SetSelected(Component* handler) {
    auto& state = State();
    if (state.selected.Get() == handler) return;
    Ref<Component> previous = state.selected;
    state.selected = Ref<Component>(AsHandler(handler) ? handler : nullptr);
    if (PointerHandler* old = AsHandler(previous.Get())) old->OnDeselect();
    if (PointerHandler* now = AsHandler(state.selected.Get())) now->OnSelect();
}

// Replaces the state without callbacks: a held press gets no OnPointerUp and the selected handler
// no OnDeselect.
void UiEventSystem::Reset() { State() = EventState{}; }

} // namespace Engine
