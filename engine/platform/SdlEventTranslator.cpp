/*
 * Feeds SDL events into Input as they are translated, without a queue of its own. Mouse positions
 * come in window points and finger positions as fractions of the window, and both leave as
 * drawable pixels counted from the bottom left. The window metrics must therefore be set before
 * the first event and after each resize. A quit request is the one thing handed back to the
 * caller.
 */
#include "engine/platform/SdlEventTranslator.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <glm/common.hpp>

namespace Engine {

bool KeyOfSdlKeycode(SDL_Keycode code, Key& key) {
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        key = Key::Escape;
        return true;
    case SDLK_BACKSPACE:
        key = Key::Backspace;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        key = Key::Enter;
        return true;
    default:
        return false;
    }
}

void SdlEventTranslator::SetWindowMetrics(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    // At least 1 on each axis, so the points-to-pixels ratio never divides by zero.
    windowPoints_ = glm::max(windowPoints, glm::ivec2(1));
    drawablePixels_ = glm::max(drawablePixels, glm::ivec2(1));
}

glm::vec2 SdlEventTranslator::WindowPointToPixel(int x, int y) const {
    const glm::vec2 pixelsPerPoint = glm::vec2(drawablePixels_) / glm::vec2(windowPoints_);
    // With 540x960 points on 1080x1920 pixels the ratio is 2, so point (0, 0) becomes (0.5, 959.5)
    // * 2 = (1, 1919).
    return glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(windowPoints_.y - y) - 0.5f) *
           pixelsPerPoint;
}

SdlEventTranslator::Outcome SdlEventTranslator::Translate(const SDL_Event& event) {
    Outcome outcome;
    const glm::vec2 drawable(drawablePixels_);
    auto fingerPixel = [&](const SDL_TouchFingerEvent& finger) {
        // SDL gives touch positions from 0 to 1 with y downward: y = 0.25 on a height of 1920
        // becomes 1440.
        return glm::vec2(finger.x * drawable.x, (1.0f - finger.y) * drawable.y);
    };
    switch (event.type) {
    case SDL_QUIT:
        outcome.quitRequested = true;
        break;
    case SDL_MOUSEMOTION:
        // SDL can make up mouse events from touches; letting them in would report one finger
        // twice.
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            Input::FeedPointerMove(0, WindowPointToPixel(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& button = event.button;
        if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) break;
        const glm::vec2 pixel = WindowPointToPixel(button.x, button.y);
        fingers_.SetMouseHeld(event.type == SDL_MOUSEBUTTONDOWN);
        if (fingers_.IsMouseHeld())
            Input::FeedPointerDown(0, pixel);
        else
            Input::FeedPointerUp(0, pixel);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        const float steps = static_cast<float>(event.wheel.y);
        // A flipped wheel reports its steps with the opposite sign, so they are negated back.
        Input::FeedScroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps);
        break;
    }
    case SDL_FINGERDOWN:
        Input::FeedPointerDown(fingers_.Assign(event.tfinger.fingerId), fingerPixel(event.tfinger));
        break;
    case SDL_FINGERMOTION: {
        // A finger forgotten by DropAll can still send moves and a lift; it finds no id and is
        // ignored.
        const int pointerId = fingers_.Find(event.tfinger.fingerId);
        if (pointerId >= 0) Input::FeedPointerMove(pointerId, fingerPixel(event.tfinger));
        break;
    }
    case SDL_FINGERUP: {
        const int pointerId = fingers_.Find(event.tfinger.fingerId);
        if (pointerId >= 0) Input::FeedPointerUp(pointerId, fingerPixel(event.tfinger));
        fingers_.Release(event.tfinger.fingerId);
        break;
    }
    case SDL_KEYDOWN: {
        Key key;
        // Key is set only when the lookup succeeds, and the && keeps it from being read otherwise.
        if (!event.key.repeat && KeyOfSdlKeycode(event.key.keysym.sym, key)) Input::FeedKeyDown(key);
        break;
    }
    case SDL_TEXTINPUT:
        Input::FeedText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        Input::FeedComposition(event.edit.text);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) fingers_.DropAll();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        fingers_.DropAll();
        break;
    default:
        break;
    }
    return outcome;
}

} // namespace Engine
