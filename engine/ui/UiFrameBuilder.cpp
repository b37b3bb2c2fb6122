/*
 * Walks the root canvases in draw order, lays each one out, and gathers the tinted quads of its
 * enabled graphics into the frame's draw list.
 */
#include "engine/ui/UiFrameBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void BuildUiFrame(UiFrame& frame) {
    Canvas::RootCanvasesInDrawOrder(frame.canvases);
    frame.drawList.Clear();
    std::vector<UiQuad>& quads = frame.quads;
    for (size_t index = 0; index < frame.canvases.size(); ++index) {
        Canvas* canvas = frame.canvases[index];
        // Placement and layout come before the quads are collected, because graphics read their
        // rectangles and world matrices in AddQuads and below.
        canvas->UpdatePlacement();
        if (auto* rect = canvas->gameObject()->GetComponent<RectTransform>()) rect->ApplyLayoutDownwards();
        frame.drawList.SetCanvas(static_cast<int>(index));
        const float pixelsPerUnit = canvas->scaleFactor();
        canvas->gameObject()->GetComponentsInChildren(frame.graphics);
        for (Graphic* graphic : frame.graphics) {
            if (!graphic->enabled()) continue;
            quads.clear();
            graphic->AddQuads(quads, pixelsPerUnit);
            const glm::mat4& toWorld = graphic->transform()->localToWorldMatrix();
            const Material* material = graphic->activeMaterial();
            for (UiQuad& quad : quads) {
                // Tinting comes before the draw list sees the quad, so a tint with alpha 0 makes
                // AddQuad drop it.
                quad.color *= graphic->tint();
                frame.drawList.AddQuad(toWorld, quad, material);
            }
        }
    }
}

} // namespace Engine
