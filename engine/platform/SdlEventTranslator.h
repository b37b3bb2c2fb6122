#pragma once
#include "engine/platform/FingerPointers.h"

#include <SDL2/SDL.h>
#include "engine/input/Input.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Engine {

// The key the game reads for an SDL key code (Escape and Android's Back both read as
// Escape); false for a key the game does not react to.
bool KeyOfSdlKeycode(SDL_Keycode code, Key& key);

// Turns SDL events into Input calls: the left mouse button as pointer 0, fingers as small
// pointer ids (the lowest free one), coordinates as drawable pixels with origin bottom-left.
class SdlEventTranslator {
public:
    // Window size in points and drawable size in pixels (they differ on high-DPI screens).
    void SetWindowMetrics(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);

    struct Outcome {
        bool quitRequested = false;
    };
    Outcome Translate(const SDL_Event& event);

    // Pixel (bottom-left origin, at the centre of the point) of a window point (top-left origin).
    glm::vec2 WindowPointToPixel(int x, int y) const;

private:
    glm::ivec2 windowPoints_{1, 1};
    glm::ivec2 drawablePixels_{1, 1};
    FingerPointers fingers_;
};

} // namespace Engine
