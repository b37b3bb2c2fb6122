#include "src/Scripts/UI/HudArea.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace HudArea {

namespace {

// Fainter than this a graphic hides nothing.
constexpr float kVisibleAlpha = 0.05f;
// A graphic at least this wide and tall (fractions of the screen) is a full-screen layer.
constexpr float kFullScreenWidth = 0.9f;
constexpr float kFullScreenHeight = 0.5f;
// The edge bands: a rectangle whose centre lies this far from an edge belongs to it.
constexpr float kEdgeBand = 0.4f;
// The free band never gets thinner than this share of the screen: a crowded HUD squeezes
// the board, it never leaves it no room.
constexpr float kSmallestFreeShare = 0.2f;

Engine::UiRect BoundsOf(const std::array<glm::vec3, 4>& corners) {
    glm::vec2 low(corners[0]), high(corners[0]);
    for (const auto& corner : corners) {
        low = glm::min(low, glm::vec2(corner));
        high = glm::max(high, glm::vec2(corner));
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

} // namespace

void CollectDrawnRects(std::vector<Engine::UiRect>& out) {
    out.clear();
    const glm::vec2 screen(Engine::Screen::sizePixels());
    std::vector<Engine::Canvas*> canvases;
    Engine::Canvas::RootCanvasesInDrawOrder(canvases);
    std::vector<Engine::Graphic*> graphics;
    for (Engine::Canvas* canvas : canvases) {
        if (canvas->renderMode != Engine::CanvasRenderMode::ScreenSpaceOverlay) continue;
        canvas->UpdatePlacement();
        canvas->gameObject()->GetComponentsInChildren(graphics);
        for (Engine::Graphic* graphic : graphics) {
            if (!graphic->enabled() || graphic->alpha() < kVisibleAlpha) continue;
            Engine::RectTransform* rect = graphic->rectTransform();
            if (!rect) continue;
            // Only what lies on the screen: a panel slid away hides nothing.
            const Engine::UiRect whole = BoundsOf(rect->GetWorldCorners());
            const glm::vec2 low = glm::max(whole.min(), glm::vec2(0.0f)), high = glm::min(whole.max(), screen);
            const Engine::UiRect bounds{low.x, low.y, high.x - low.x, high.y - low.y};
            if (bounds.width <= 0.0f || bounds.height <= 0.0f) continue;
            if (bounds.width >= kFullScreenWidth * screen.x && bounds.height >= kFullScreenHeight * screen.y) continue;
            out.push_back(bounds);
        }
    }
}

Engine::UiRect FreeBoardArea(const std::vector<Engine::UiRect>& extraRects) {
    const glm::vec2 screen(Engine::Screen::sizePixels());
    std::vector<Engine::UiRect> rects;
    CollectDrawnRects(rects);
    rects.insert(rects.end(), extraRects.begin(), extraRects.end());
    float bottom = 0.0f, top = screen.y;
    for (const Engine::UiRect& rect : rects) {
        const float centre = rect.center().y;
        if (centre > (1.0f - kEdgeBand) * screen.y) top = std::min(top, rect.y);
        else if (centre < kEdgeBand * screen.y) bottom = std::max(bottom, rect.y + rect.height);
    }
    const float smallest = kSmallestFreeShare * screen.y;
    if (top - bottom < smallest) {
        const float middle = std::clamp(0.5f * (top + bottom), 0.5f * smallest, screen.y - 0.5f * smallest);
        bottom = middle - 0.5f * smallest;
        top = middle + 0.5f * smallest;
    }
    return {0.0f, bottom, screen.x, top - bottom};
}

} // namespace HudArea
