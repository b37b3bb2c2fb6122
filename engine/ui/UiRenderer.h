#pragma once

namespace Engine {

// The GL half of drawing the UI: one overlay pass that draws the frame's UI batches with
// the built-in UI shaders, blending over the 3D picture. GL objects are made on first use
// in the current context (and made again if the context changed).
class UiRenderer {
public:
    // Draws every canvas; the Renderer calls it after the 3D pass with the frame size.
    static void DrawOverlay(int widthPixels, int heightPixels);
    // Draw calls of the last DrawOverlay.
    static int lastDrawCalls();
    // Frees the GL objects; call while their context is current.
    static void Release();
};

} // namespace Engine
