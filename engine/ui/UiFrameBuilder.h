#pragma once
#include "engine/ui/UiDrawList.h"

#include <vector>

namespace Engine {

class Canvas;
class Graphic;

// The CPU half of drawing the UI: lays every live root canvas out and collects the quads
// of its graphics, in draw order, into one draw list. Canvas index i of a batch is
// canvases[i].
struct UiFrame {
    std::vector<Canvas*> canvases;
    UiDrawList drawList;
    // Scratch kept from frame to frame, so that building a frame allocates nothing once warm.
    std::vector<Graphic*> graphics;
    std::vector<UiQuad> quads;
};

void BuildUiFrame(UiFrame& frame);

} // namespace Engine
