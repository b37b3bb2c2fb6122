/*
 * Runs the game without a visible window, drawing through a hidden SDL window when a GL ES context
 * can be made. The constructor sets the fixed step and screen size first, then tries the graphics;
 * a failure is logged and leaves context_ null, which HasGraphics and SwapBuffers go by.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlGlContext.h"

#include <SDL2/SDL.h>
#include <cstdlib>

namespace Engine {

namespace {

constexpr double kDefaultStepSeconds = 1.0 / 60.0;

class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(glm::ivec2 sizePixels) : sizePixels_(sizePixels) {
        SetFixedDeltaSeconds(kDefaultStepSeconds);
        Screen::SetSizePixels(sizePixels_);
        std::string whyNot;
        if (!StartGraphics(whyNot)) Log::Warning("Headless: running without rendering (" + whyNot + ")");
    }
    // Released in reverse order of creation. Each handle is tested because StartGraphics can stop
    // after any of its steps.
    ~HeadlessPlatform() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool IsHeadless() const override { return true; }
    bool HasGraphics() const override { return context_ != nullptr; }

    void PumpEvents() override {
        // The input frame starts even without video, so input fed by other code still gets its
        // frame boundaries.
        Input::BeginFrame();
        if (!videoStarted_) return;
        // Only a quit (Ctrl+C) matters here: the offscreen driver has no input devices.
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) RequestQuit();
    }

    void SwapBuffers() override {
        if (context_) SDL_GL_SwapWindow(window_);
    }

    // The requested size is reported whether or not a window exists, so layout works the same
    // without rendering.
    glm::ivec2 DrawableSizePixels() const override { return sizePixels_; }

    // Reports success without starting a browser, so callers follow their normal path.
    bool OpenWebAddress(const std::string& url) override {
        Log::Info("Headless: would open URL " + url);
        return true;
    }

private:
    bool StartGraphics(std::string& whyNot) {
        // Offscreen unless the caller chose a driver; the hint is dropped again so that a
        // window opened later in the process gets the normal driver.
        const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
        if (!driverChosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // The driver is picked during this call, so the hint must be set before it and can be
        // dropped straight after.
        videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!driverChosen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!videoStarted_) {
            whyNot = std::string("SDL video did not start: ") + SDL_GetError();
            return false;
        }
        // SDL reads GL attributes when it creates the window, so they have to be requested first.
        RequestGlesContextAttributes();
        window_ = SDL_CreateWindow("Hexvale (headless)", 0, 0, sizePixels_.x, sizePixels_.y,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Video stays started on this path, so quit events are still polled and the destructor
        // still shuts the subsystem down.
        if (!window_) {
            whyNot = std::string("no hidden window: ") + SDL_GetError();
            return false;
        }
        context_ = CreateGlesContext(window_, whyNot);
        return context_ != nullptr;
    }

    glm::ivec2 sizePixels_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

} // namespace

// Width and height fall back separately: (800, 0) gives 800 by the default height.
std::unique_ptr<Platform> CreateHeadlessPlatform(int widthPixels, int heightPixels) {
    const glm::ivec2 size(widthPixels > 0 ? widthPixels : Platform::kDefaultWidthPixels,
                          heightPixels > 0 ? heightPixels : Platform::kDefaultHeightPixels);
    return std::make_unique<HeadlessPlatform>(size);
}

} // namespace Engine
