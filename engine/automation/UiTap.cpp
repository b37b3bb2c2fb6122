/*
 * Works out where to tap a UI element and whether the tap would reach it. FindUiTapPoint rules out
 * elements that cannot respond, computes the middle pixel and passes it to WhyTapMisses, whose
 * empty answer means the tap lands. Pixels count from the bottom-left throughout and are flipped
 * only for messages.
 */
#include "engine/automation/UiTap.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

#include <cmath>

namespace Engine {
namespace {

// "(x, y)" in script pixels: from the top-left.
std::string ScriptPixelText(glm::vec2 screenPixel) {
    // On a 720 pixel high screen, y 620 is shown as 100, the number a script line would use for
    // that spot.
    const float fromTop = static_cast<float>(Screen::heightPixels()) - screenPixel.y;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&&
    // once it is inlined here.
    std::string text = "(";
    text += std::to_string(std::lround(screenPixel.x));
    text += ", ";
    text += std::to_string(std::lround(fromTop));
    text += ")";
    return text;
}

Canvas* RootCanvasOf(GameObject& element) {
    Canvas* root = nullptr;
    // The climb goes on after a match, so the outermost enabled canvas wins over nested ones.
    for (GameObject* at = &element; at; at = at->parent())
        if (Canvas* canvas = at->GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) root = canvas;
    return root;
}

} // namespace

bool IsOnScreen(glm::vec2 screenPixel) {
    // The far edges are excluded: at width 1280, x may be 0 but not 1280.
    return std::isfinite(screenPixel.x) && std::isfinite(screenPixel.y) && screenPixel.x >= 0.0f &&
           screenPixel.y >= 0.0f && screenPixel.x < static_cast<float>(Screen::widthPixels()) &&
           screenPixel.y < static_cast<float>(Screen::heightPixels());
}

GameObject* UiObjectUnderTap(glm::vec2 screenPixel) {
    Graphic* hit = UiEventSystem::Raycast(screenPixel);
    return hit ? hit->gameObject() : nullptr;
}

std::string WhyTapMisses(glm::vec2 screenPixel, const Component* handler, const std::string& shown) {
    if (!IsOnScreen(screenPixel)) return shown + " is off screen, at " + ScriptPixelText(screenPixel);
    Graphic* hit = UiEventSystem::Raycast(screenPixel);
    if (!hit) return shown + " does not take a tap at its middle " + ScriptPixelText(screenPixel);
    // Handlers are compared, not graphics, so hitting a different graphic that leads to the same
    // handler still counts.
    if (UiEventSystem::HandlerOf(hit) != handler)
        return shown + " is covered by " + hit->gameObject()->Path() + " at " + ScriptPixelText(screenPixel);
    return {};
}

std::optional<glm::vec2> FindUiTapPoint(GameObject& element, const std::string& shown, std::string& why) {
    if (!element.activeInHierarchy()) {
        why = shown + " is not active";
        return std::nullopt;
    }
    Component* handler = UiEventSystem::HandlerAbove(&element);
    if (!handler) {
        why = shown + " takes no taps";
        return std::nullopt;
    }
    // Relies on every component that HandlerAbove returns also being a PointerHandler.
    if (!dynamic_cast<PointerHandler*>(handler)->IsInteractable()) {
        why = shown + " is not interactable";
        return std::nullopt;
    }
    auto* rect = element.GetComponent<RectTransform>();
    Canvas* canvas = RootCanvasOf(element);
    if (!rect || !canvas) {
        why = shown + " is not on a canvas";
        return std::nullopt;
    }
    // Layout is applied before the corners are read, so that the middle is taken from up-to-date
    // positions.
    rect->ApplyLayoutUpwards();
    glm::vec3 middle(0.0f);
    // Averages the four corners, which also holds for a rotated rectangle: (0,0), (200,0),
    // (200,100) and (0,100) give (100,50).
    for (const glm::vec3& corner : rect->GetWorldCorners()) middle += corner * 0.25f;
    glm::vec2 pixel(middle);
    // For the other render modes the world position is used directly as a screen pixel; a
    // world-space canvas has to be projected first.
    if (canvas->renderMode == CanvasRenderMode::WorldSpace) {
        const Camera* camera = canvas->eventCamera();
        // Without a camera the depth becomes -1, so that case takes the same refusal as a point
        // behind it.
        const glm::vec3 screen = camera ? camera->WorldToScreenPoint(middle) : glm::vec3(-1.0f);
        if (screen.z <= 0.0f) {
            why = shown + " is behind its canvas's camera";
            return std::nullopt;
        }
        pixel = glm::vec2(screen);
    }
    // Also clears why on success, so no older text is left in it.
    why = WhyTapMisses(pixel, handler, shown);
    if (!why.empty()) return std::nullopt;
    return pixel;
}

} // namespace Engine
