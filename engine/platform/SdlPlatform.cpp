/*
 * Opens an SDL window with a GL ES context and serves it through the Platform interface.
 * CreateSdlPlatform acquires the video subsystem, the window and the context in that order, undoes
 * what it holds when a step fails, and hands window and context to SdlPlatform, whose destructor
 * releases them in reverse. PumpEvents starts an input frame, then passes the queued events
 * through the translator, which relies on UpdateMetrics for the window's current size.
 */
#include "engine/platform/SdlPlatform.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/platform/SdlGlContext.h"

#include <SDL2/SDL.h>
#include <cstdlib>

namespace Engine {

namespace {

class SdlPlatform final : public Platform {
public:
    SdlPlatform(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {
        // Until the first window event the translator would otherwise keep its 1x1 default sizes.
        UpdateMetrics();
        SDL_StopTextInput(); // SDL starts with text input on; fields turn it on when focused
    }
    ~SdlPlatform() override {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool IsHeadless() const override { return false; }
    bool HasGraphics() const override { return true; }

    void PumpEvents() override {
        // Must come before the loop, so that the Input calls made by Translate fall into the new
        // frame.
        Input::BeginFrame();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Refreshed before Translate, so pointer events queued behind a resize are already
            // mapped with the new size.
            if (event.type == SDL_WINDOWEVENT) UpdateMetrics();
            // A quit request does not end the loop; the rest of the queue is still handled.
            if (translator_.Translate(event).quitRequested) RequestQuit();
        }
    }

    void SwapBuffers() override { SDL_GL_SwapWindow(window_); }

    glm::ivec2 DrawableSizePixels() const override {
        glm::ivec2 size;
        SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
        return size;
    }

    void StartTextInput() override {
        Platform::StartTextInput();
        SDL_StartTextInput();
    }
    void StopTextInput() override {
        Platform::StopTextInput();
        SDL_StopTextInput();
    }

    bool OpenWebAddress(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::Warning("Cannot open URL " + url + ": " + SDL_GetError());
        return false;
    }

private:
    // A window of 400x800 points at scale 2 has 800x1600 pixels: the translator needs both sizes
    // to convert, Screen only the pixels.
    void UpdateMetrics() {
        glm::ivec2 points;
        SDL_GetWindowSize(window_, &points.x, &points.y);
        const glm::ivec2 pixels = DrawableSizePixels();
        translator_.SetWindowMetrics(points, pixels);
        Screen::SetSizePixels(pixels);
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    SdlEventTranslator translator_;
};

} // namespace

std::unique_ptr<Platform> CreateSdlPlatform(int widthPixels, int heightPixels, std::string& failureReason) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failureReason = std::string("no display: SDL video did not start: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to a driver that shows nothing; only take it when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Only the presence of SDL_VIDEODRIVER counts, not its value.
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        failureReason = "no display: SDL found only its \"" + driver + "\" video driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Each side falls back on its own: 500x0 keeps the width and takes the default height. SDL
    // counts these sizes in points, so the drawable can have more pixels.
    const int width = widthPixels > 0 ? widthPixels : Platform::kDefaultWidthPixels;
    const int height = heightPixels > 0 ? heightPixels : Platform::kDefaultHeightPixels;
    RequestGlesContextAttributes();
    SDL_Window* window =
        SDL_CreateWindow("Hexvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        failureReason = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = CreateGlesContext(window, failureReason);
    // CreateGlesContext has already set the reason and deleted any context it made, which leaves
    // the window and the subsystem to undo.
    if (!context) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Acts on the current context, so it has to follow CreateGlesContext. Running without vsync is
    // accepted and only logged.
    if (SDL_GL_SetSwapInterval(1) != 0) Log::Info(std::string("No vsync: ") + SDL_GetError());
    Log::Info("Window " + std::to_string(width) + "x" + std::to_string(height) + " (" + driver + ")");
    return std::make_unique<SdlPlatform>(window, context);
}

} // namespace Engine
