/*
 * Finds which link of a label lies under a screen pixel by casting a ray onto the label's
 * rectangle and converting the hit into text layout coordinates.
 */
#include "src/CorvoStudio/Tools/02_SimpleUtils/TextLinkHit.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

std::optional<std::string> LinkIdAtScreenPoint(Engine::Text& label, glm::vec2 screenPixel) {
    Engine::Canvas* canvas = label.canvas();
    Engine::RectTransform* rect = label.rectTransform();
    if (!canvas || !rect) return std::nullopt;
    // Placement and layout are refreshed before the ray is cast, so the hit is tested against
    // current positions.
    canvas->UpdatePlacement();
    rect->ApplyLayoutUpwards();
    Engine::Ray ray;
    if (!canvas->ScreenPointRay(screenPixel, ray)) return std::nullopt;
    const std::optional<glm::vec2> local = rect->RaycastLocal(ray);
    if (!local) return std::nullopt;

    // The layout is in screen pixels from the rectangle's top-left corner, y down, at the
    // scale the canvas draws it.
    const float pixelsPerUnit = canvas->scaleFactor();
    const Engine::UiRect area = rect->rect();
    // With area x -50, y -15, height 30 and scale 2, the local point (10, 5) becomes (120, 20).
    const glm::vec2 layoutPoint{(local->x - area.x) * pixelsPerUnit,
                                (area.y + area.height - local->y) * pixelsPerUnit};
    const Engine::TextLink* link = label.Layout(pixelsPerUnit).LinkAt(layoutPoint);
    return link ? std::optional<std::string>(link->id) : std::nullopt;
}
