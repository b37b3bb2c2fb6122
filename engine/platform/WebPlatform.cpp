/*
 * Runs the game on a browser canvas through Emscripten's HTML5 calls and a WebGL 2 context. The
 * context is created and made current first, then handed to the platform object, which owns it and
 * registers itself with the browser callbacks. Those callbacks turn touches, mouse and keys into
 * queue entries, and PumpEvents replays them into Input in arrival order. Finger ids and the mouse
 * state change at once in the callback, while Input learns of them at the next pump. The hidden
 * notice does not wait for the queue, since no further frame may come.
 */
#include "engine/platform/WebPlatform.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/FingerPointers.h"
#include "engine/platform/GlContext.h"
#include "engine/platform/Screen.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <string_view>
#include <vector>

namespace Engine {

namespace {

constexpr const char* kCanvas = "#canvas";

// Browser events arrive between frames; they are kept until the next PumpEvents hands them to
// Input after its BeginFrame, as SDL's queue does on the desktop.
struct QueuedEvent {
    // The kind decides which fields count: Down, Move and Up use the pointer id and pixel, Key
    // uses the key, Text uses the text, and DropAll uses none.
    enum class Kind { Down, Move, Up, Key, Text, DropAll };
    Kind kind;
    int pointerId = 0;
    glm::vec2 pixel{0.0f};
    Key key = Key::Escape;
    std::string text;
};

// Matches the browser's names for keys, not the characters they type; the key is left unset when
// this returns false.
bool KeyOf(std::string_view name, Key& key) {
    if (name == "Escape" || name == "GoBack" || name == "BrowserBack") {
        key = Key::Escape;
        return true;
    }
    if (name == "Backspace") {
        key = Key::Backspace;
        return true;
    }
    if (name == "Enter") {
        key = Key::Enter;
        return true;
    }
    return false;
}

// Reads an optional scale from the page's Module object. Only values above 0.1 and up to 1 are
// taken: 0.5 stays 0.5, while 2, 0.1, a missing value or text that is no number all give 1.
EM_JS(double, hexvale_render_scale, (), {
    const scale = Number((typeof Module !== 'undefined' && Module.hexvaleRenderScale) || 1);
    return scale > 0.1 && scale <= 1 ? scale : 1;
});

// With noopener the new page gets no handle on this one, and window.open returns null even when
// the tab opens, so there is no result to pass back.
EM_JS(void, hexvale_open_tab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener');
});

class WebPlatform final : public Platform {
public:
    explicit WebPlatform(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context) : context_(context) {
        renderScale_ = hexvale_render_scale();
        // Runs before the callbacks are registered, as they map positions with these sizes. The
        // stored size starts at zero and a computed one is at least 1x1, so this first call always
        // sizes the canvas and Screen.
        UpdateMetrics();
        emscripten_set_touchstart_callback(kCanvas, this, true, &WebPlatform::OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, true, &WebPlatform::OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, true, &WebPlatform::OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, true, &WebPlatform::OnTouch);
        emscripten_set_mousedown_callback(kCanvas, this, true, &WebPlatform::OnMouse);
        emscripten_set_mouseup_callback(kCanvas, this, true, &WebPlatform::OnMouse);
        emscripten_set_mousemove_callback(kCanvas, this, true, &WebPlatform::OnMouse);
        emscripten_set_mouseleave_callback(kCanvas, this, true, &WebPlatform::OnMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebPlatform::OnKey);
        emscripten_set_visibilitychange_callback(this, true, &WebPlatform::OnVisibility);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebPlatform::OnBlur);
        Log::Info("Web canvas " + std::to_string(sizePixels_.x) + "x" + std::to_string(sizePixels_.y) +
                  " pixels (render scale " + std::to_string(renderScale_) + ")");
    }
    ~WebPlatform() override {
        // The callbacks hold a raw pointer to this object, so they must be gone before it is. The
        // call removes every listener registered through Emscripten's HTML5 API, not just the ones
        // set here.
        emscripten_html5_remove_all_event_listeners();
        emscripten_webgl_destroy_context(context_);
    }

    bool IsHeadless() const override { return false; }
    bool HasGraphics() const override { return true; }
    bool IsPaused() const override { return hidden_; }

    void PumpEvents() override {
        // The size is refreshed first, so the frame's input and drawing see the current Screen.
        // Queued positions keep the mapping that held when their event arrived.
        UpdateMetrics();
        Input::BeginFrame();
        for (const QueuedEvent& event : queue_) {
            switch (event.kind) {
            case QueuedEvent::Kind::Down: Input::FeedPointerDown(event.pointerId, event.pixel); break;
            case QueuedEvent::Kind::Move: Input::FeedPointerMove(event.pointerId, event.pixel); break;
            case QueuedEvent::Kind::Up: Input::FeedPointerUp(event.pointerId, event.pixel); break;
            case QueuedEvent::Kind::Key: Input::FeedKeyDown(event.key); break;
            case QueuedEvent::Kind::Text: Input::FeedText(event.text); break;
            case QueuedEvent::Kind::DropAll: Input::CancelAllPointers(); break;
            }
        }
        queue_.clear();
    }

    // The browser shows the frame when the frame callback returns.
    void SwapBuffers() override {}

    glm::ivec2 DrawableSizePixels() const override { return sizePixels_; }

    bool OpenWebAddress(const std::string& url) override {
        hexvale_open_tab(url.c_str());
        return true;
    }

private:
    // The canvas follows its CSS box: a rotated phone or a resized window changes it.
    void UpdateMetrics() {
        double cssWidth = 0.0;
        double cssHeight = 0.0;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        // A collapsed or hidden canvas can measure zero; at least 1 keeps the division in
        // CanvasPointToPixel valid.
        cssSize_ = glm::vec2(std::max(1.0, cssWidth), std::max(1.0, cssHeight));
        const double scale = emscripten_get_device_pixel_ratio() * renderScale_;
        // A 360x640 CSS box with a device ratio of 3 and a render scale of 0.5 gives a scale of
        // 1.5 and 540x960 pixels.
        const glm::ivec2 pixels(std::max(1, static_cast<int>(std::lround(cssSize_.x * scale))),
                                std::max(1, static_cast<int>(std::lround(cssSize_.y * scale))));
        // Setting a canvas size clears the canvas even when the size is the same, so an unchanged
        // one is left alone.
        if (pixels == sizePixels_) return;
        sizePixels_ = pixels;
        emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);
        Screen::SetSizePixels(pixels);
    }

    // A CSS point of the canvas (top-left origin) as a drawable pixel (bottom-left origin), at
    // the centre of the point, as the desktop backend maps window points.
    glm::vec2 CanvasPointToPixel(long x, long y) const {
        const glm::vec2 pixelsPerPoint = glm::vec2(sizePixels_) / cssSize_;
        // With a 360x640 box on 540x960 pixels the ratio is 1.5, so point (0, 0) becomes (0.5,
        // 639.5) * 1.5 = (0.75, 959.25).
        return glm::vec2(static_cast<float>(x) + 0.5f, cssSize_.y - static_cast<float>(y) - 0.5f) * pixelsPerPoint;
    }

    void Queue(QueuedEvent::Kind kind, int pointerId, glm::vec2 pixel) {
        QueuedEvent event{kind};
        event.pointerId = pointerId;
        event.pixel = pixel;
        queue_.push_back(std::move(event));
    }

    void DropAllPointers() {
        // The ids and the held mouse button are forgotten at once, so a touch that follows starts
        // again from pointer 0. The cancel goes through the queue instead, to reach Input after
        // the presses that came before it and ahead of any that come later.
        fingers_ = FingerPointers();
        queue_.push_back(QueuedEvent{QueuedEvent::Kind::DropAll});
    }

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
        auto& self = *static_cast<WebPlatform*>(user);
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& touch = event->touches[i];
            // The list also holds fingers that are down but did not cause this event; without the
            // check they would be queued again.
            if (!touch.isChanged) continue;
            const glm::vec2 pixel = self.CanvasPointToPixel(touch.targetX, touch.targetY);
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                self.Queue(QueuedEvent::Kind::Down, self.fingers_.Assign(touch.identifier), pixel);
                continue;
            }
            const int pointerId = self.fingers_.Find(touch.identifier);
            // A finger that was down when the pointers were dropped has no id any more, so its
            // later moves and lift are ignored.
            if (pointerId < 0) continue;
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                self.Queue(QueuedEvent::Kind::Move, pointerId, pixel);
            } else {
                // A cancelled touch (the browser took it for a gesture) still lifts the finger.
                self.Queue(QueuedEvent::Kind::Up, pointerId, pixel);
                self.fingers_.Release(touch.identifier);
            }
        }
        return EM_TRUE; // no scrolling, zooming or mouse events made up from the touch
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
        auto& self = *static_cast<WebPlatform*>(user);
        const glm::vec2 pixel = self.CanvasPointToPixel(event->targetX, event->targetY);
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // Button 0 is the left one. A second press while it is held is ignored, so Input gets
            // one Down for each Up.
            if (event->button != 0 || self.fingers_.IsMouseHeld()) break;
            self.fingers_.SetMouseHeld(true);
            self.Queue(QueuedEvent::Kind::Down, 0, pixel);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            // Leaving the canvas ends a press whatever the button field says, because a release
            // outside would not reach the canvas listener. Once the press is ended or dropped, a
            // late release finds the mouse not held and is ignored.
            if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button != 0) break;
            if (!self.fingers_.IsMouseHeld()) break;
            self.fingers_.SetMouseHeld(false);
            self.Queue(QueuedEvent::Kind::Up, 0, pixel);
            break;
        default:
            self.Queue(QueuedEvent::Kind::Move, 0, pixel);
            break;
        }
        return EM_TRUE;
    }

    static EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* event, void* user) {
        auto& self = *static_cast<WebPlatform*>(user);
        Key key;
        if (KeyOf(event->key, key)) {
            // Holding one of these keys queues only its first press, but repeats are still
            // consumed so that the browser does not act on them.
            if (!event->repeat) {
                QueuedEvent queued{QueuedEvent::Kind::Key};
                queued.key = key;
                self.queue_.push_back(std::move(queued));
            }
            return EM_TRUE;
        }
        // A printable key's name is the one character it types; "Shift" or "ArrowUp" are longer.
        const std::string_view text(event->key);
        // Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx): "é" is two
        // bytes but counts as 1, while "Shift" counts as 5.
        const auto codePoints = std::count_if(text.begin(), text.end(),
                                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        // Returning false leaves the key to the browser, so shortcuts with Ctrl or Meta keep
        // working. Unlike the named keys, a held character repeats as text.
        if (!self.IsTextInputActive() || codePoints != 1 || event->ctrlKey || event->metaKey) return EM_FALSE;
        QueuedEvent queued{QueuedEvent::Kind::Text};
        queued.text = std::string(text);
        self.queue_.push_back(std::move(queued));
        return EM_TRUE;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
        auto& self = *static_cast<WebPlatform*>(user);
        self.hidden_ = event->hidden != 0;
        // The handler runs inside this callback, before the next pump, so Input has not yet seen
        // the queued cancel and still holds its pointers.
        if (self.hidden_) {
            self.DropAllPointers();
            self.NotifyHidden();
        } else {
            self.RestartFrameClock(); // the time away is no frame's time
        }
        return EM_FALSE;
    }

    static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
        // A release that happens while another window has the focus may never arrive, so nothing
        // is left held.
        static_cast<WebPlatform*>(user)->DropAllPointers();
        return EM_FALSE;
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
    double renderScale_ = 1.0;
    glm::vec2 cssSize_{1.0f};
    glm::ivec2 sizePixels_{0};
    FingerPointers fingers_;
    std::vector<QueuedEvent> queue_;
    bool hidden_ = false;
};

} // namespace

const void* CurrentGlContext() {
    // The handle is an integer; widening it to pointer size makes an identity to compare, not an
    // address to read, and handle 0 becomes null.
    return reinterpret_cast<const void*>(static_cast<intptr_t>(emscripten_webgl_get_current_context()));
}

bool CurrentGlContextIsGles3(std::string& whyNot) {
    if (emscripten_webgl_get_current_context() == 0) {
        whyNot = "no WebGL context";
        return false;
    }
    return true; // the context was made as WebGL 2, which is OpenGL ES 3.0
}

std::unique_ptr<Platform> CreateWebPlatform(std::string& failureReason) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // Major version 2 asks for WebGL 2, which CurrentGlContextIsGles3 relies on when it accepts
    // any current context.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Without alpha the canvas is opaque, so alpha values left in the frame do not let the page
    // show through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // The drawing buffer is not kept once the browser has shown it, so each frame must be drawn in
    // full.
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    // Emscripten returns a positive handle on success and zero or a negative error code on
    // failure.
    if (context <= 0) {
        failureReason = "this browser offers no WebGL 2 context (error " + std::to_string(context) + ")";
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        failureReason = "cannot make the WebGL 2 context current";
        // No platform object owns the context yet, so it is destroyed here; after success the
        // destructor does it.
        emscripten_webgl_destroy_context(context);
        return nullptr;
    }
    // The GL strings can be read only once the context is current.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("GL context: ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
    return std::make_unique<WebPlatform>(context);
}

} // namespace Engine
