#pragma once
#include "engine/ui/RectTransform.h"

#include <vector>

// Where the screen-space UI draws, and the part of the screen it leaves to the board. All
// rectangles are in screen pixels, bottom-left origin.
namespace HudArea {

// What the screen-space UI draws now: the on-screen part of every active, enabled graphic
// with some opacity, except layers that cover the whole screen (tutorial masks, backdrops).
void CollectDrawnRects(std::vector<Engine::UiRect>& out);

// The band of the screen between what is drawn along its top and what is drawn along its
// bottom (a rectangle whose centre lies in the top or bottom 40% counts for that edge; the
// middle, where tips and dialogs come and go, does not). extraRects join the UI's (the tray).
Engine::UiRect FreeBoardArea(const std::vector<Engine::UiRect>& extraRects = {});

} // namespace HudArea
