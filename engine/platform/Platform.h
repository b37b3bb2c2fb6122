#pragma once
#include <chrono>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The window, GL ES context, events and system services the game runs on. One backend
// per file: SdlPlatform (a window), HeadlessPlatform (no window, fixed time step) and
// WebPlatform (a browser page's canvas, in the web build instead of the window).
class Platform {
public:
    static constexpr int kDefaultWidthPixels = 540;
    static constexpr int kDefaultHeightPixels = 960;

    virtual ~Platform() = default;

    // The headless or the windowed backend at the given size (0 or less: the default
    // portrait size). The windowed one can fail (no display): then null, with the reason
    // in failureReason, so the caller can fall back to headless. Headless never fails.
    static std::unique_ptr<Platform> Create(bool headless, int widthPixels, int heightPixels,
                                            std::string* failureReason = nullptr);

    virtual bool IsHeadless() const = 0;
    // A GL ES 3 context is current on this thread; without one, nothing is drawn.
    virtual bool HasGraphics() const = 0;
    // Starts the input frame (Input::BeginFrame) and feeds it the events that arrived.
    virtual void PumpEvents() = 0;
    // Shows the frame drawn into the default framebuffer.
    virtual void SwapBuffers() = 0;
    virtual glm::ivec2 DrawableSizePixels() const = 0;

    // Text input for edit fields (shows the on-screen keyboard / IME where there is one).
    virtual void StartTextInput() { textInputActive_ = true; }
    virtual void StopTextInput() { textInputActive_ = false; }
    bool IsTextInputActive() const { return textInputActive_; }

    // Hands a web address to the system browser; false (with a warning) when it could not.
    // Only http and https addresses go out; anything else (file:, javascript:, an app's own
    // scheme) is refused with a warning, whatever text asked for it.
    bool OpenUrl(const std::string& url);
    // True for "http://host..." or "https://host...", any case in the scheme, with no space
    // or control character anywhere.
    static bool IsWebAddress(std::string_view url);

    // The page or app is out of sight: the game takes no frames until it is back.
    virtual bool IsPaused() const { return false; }
    // Called as the page or app goes out of sight, which may be the last the game hears of it
    // (a closed tab, a killed browser): the place to keep what is in play.
    void SetHiddenHandler(std::function<void()> handler) { hiddenHandler_ = std::move(handler); }

    bool IsQuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Real seconds since the previous call (0 on the first), or the fixed step when one is set.
    double TakeFrameDeltaSeconds();
    // A fixed step in seconds for every frame; 0 goes back to real time.
    void SetFixedDeltaSeconds(double seconds) { fixedDeltaSeconds_ = seconds; }
    double fixedDeltaSeconds() const { return fixedDeltaSeconds_; }

    // The application's version text ("0.1.0"), set by the app at boot.

protected:
    // Opens an address that IsWebAddress accepted.
    virtual bool OpenWebAddress(const std::string& url) = 0;
    void NotifyHidden() {
        if (hiddenHandler_) hiddenHandler_();
    }
    // The next frame counts its time from itself, not from before a pause.
    void RestartFrameClock() { lastFrameTime_.reset(); }

private:
    std::function<void()> hiddenHandler_;
    bool quitRequested_ = false;
    bool textInputActive_ = false;
    double fixedDeltaSeconds_ = 0.0;
    std::optional<std::chrono::steady_clock::time_point> lastFrameTime_;
};

} // namespace Engine
