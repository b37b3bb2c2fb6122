#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One pointer in contact this frame. Positions are in pixels, origin bottom-left.
struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // moved since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

// Keys the game reacts to; Android's Back arrives as Escape.
enum class Key { Escape, Backspace, Enter };

// Pointer, touch, key and text state for the current frame. Platform backends and the
// script runner feed it; game code reads it. The mouse is pointer 0, so on desktop it is
// also the first touch. The primary pointer (mouse button 0) is whichever pointer went
// down while no other was held.
class Input {
public:
    // Reading side.
    // The primary pointer went down during this frame (button 0 only).
    static bool GetMouseButtonDown(int button);
    // The primary pointer was released during this frame.
    static bool GetMouseButtonUp(int button);
    // The primary pointer is held at the end of this frame's events.
    static bool GetMouseButton(int button);
    // Last known position of the primary pointer (or the hovering mouse), pixels, bottom-left origin.
    static glm::vec2 mousePosition();

    static int touchCount();
    // The touch at index in [0, touchCount()); an empty touch, with an error logged, otherwise.
    static Touch GetTouch(int index);

    // The primary pointer came up this frame as a tap: it stayed within kTapSlopPixels of
    // where it went down, and no pinch began while it was held.
    static bool GetPrimaryTap();
    // A pinch is on: two pointers were held at once and one of them moved, or their spread
    // changed, by more than kTapSlopPixels. It lasts until every pointer is up; meanwhile no
    // press counts as a tap or a click. (Two fingers that come up still are two taps.)
    static bool IsPinching();
    static constexpr float kTapSlopPixels = 24.0f;
    // Mouse wheel steps this frame; positive turns away from the player.
    static float mouseScrollDelta();

    static bool GetKeyDown(Key key);
    // Text committed since the last call (UTF-8); the caller takes it.
    static std::string TakeTypedText();
    // The IME composition in progress (UTF-8), empty when none.
    static const std::string& compositionString();

    // Asks the installed UI query whether the pointer's position is over a UI element.
    // pointerId -1 means the primary pointer; an unknown pointer is never over the UI.
    static bool IsPointerOverUi(int pointerId = -1);
    // Installed by the UI service; answers for a pixel position (bottom-left origin).
    static void SetPointerOverUiQuery(std::function<bool(glm::vec2 pixel)> query);

    // Feeding side.
    // Starts a frame: clears the per-frame flags, drops touches that ended last frame and
    // turns the rest Stationary with no delta. Call before feeding the frame's events.
    static void BeginFrame();
    static void FeedPointerDown(int pointerId, glm::vec2 pixel);
    // For a pointer that is not down, only the mouse (pointer 0) updates mousePosition (hover).
    static void FeedPointerMove(int pointerId, glm::vec2 pixel);
    static void FeedPointerUp(int pointerId, glm::vec2 pixel);
    // The system took the pointer away (focus lost): its touch ends Canceled, with no button-up.
    static void FeedPointerCancel(int pointerId);
    static void CancelAllPointers();
    static void FeedScroll(float steps);
    static void FeedKeyDown(Key key);
    static void FeedText(std::string_view utf8);
    static void FeedComposition(std::string_view utf8);

    // Forgets every pointer, flag, text and the UI query (tests, shutdown).
    static void Reset();
};

} // namespace Engine
