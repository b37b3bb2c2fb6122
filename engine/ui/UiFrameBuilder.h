#pragma once
#include "engine/ui/UiDrawList.h"

#include <vector>

namespace Engine {

class Canvas;

// The CPU half of drawing the UI: lays every live root canvas out and collects the quads
// of its graphics, in draw order, into one draw list. Canvas index i of a batch is
// canvases[i].
struct UiFrame {
    std::vector<Canvas*> canvases;
    UiDrawList drawList;
};

void BuildUiFrame(UiFrame& frame);

} // namespace Engine
