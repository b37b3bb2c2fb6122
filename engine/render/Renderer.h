#pragma once
#include "engine/render/Image.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace Engine {

class Platform;

// What the last frame's colour pass drew (the shadow pass counts apart).
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int64_t triangles = 0;
    int shadowDrawCalls = 0;
    int64_t shadowTriangles = 0;
    int instanceUploads = 0; // batches whose instances were sent again this frame
};

// Draws the main camera's view of the live MeshRenderers, lit by the first directional
// light with shadows, then the overlay passes (UI). Only the board cells the camera sees are
// drawn, and the shadow map covers only them; renderers sharing a mesh in a cell go out in
// one instanced call. Without a GL context, or when a shader does not build, it logs why and
// draws nothing; it never stops the game.
class Renderer {
public:
    // Runs after the 3D pass with the frame target bound, depth test, culling and blending
    // off, viewport the whole frame; arguments are the frame size in pixels.
    using OverlayPass = std::function<void(int widthPixels, int heightPixels)>;

    // Builds the shaders and targets on the platform's context; false (logged) when it cannot.
    static bool Initialise(Platform& platform);
    // Frees the GL objects; call while the platform (and its context) still exists.
    static void Shutdown();
    static bool IsReady();

    // Draws one frame into the frame target and, when windowed, copies it to the window's
    // back buffer; the platform's SwapBuffers shows it.
    static void RenderFrame();

    static int AddOverlayPass(OverlayPass pass);
    static void RemoveOverlayPass(int passId);

    static const RenderStats& lastFrameStats();

    // The last frame drawn, top row first; empty (logged) before the first frame.
    static Image ReadPixels();
    // The last frame as a PNG; false, with the reason logged, when it cannot be written.
    static bool SaveScreenshot(const std::filesystem::path& path);
};

} // namespace Engine
