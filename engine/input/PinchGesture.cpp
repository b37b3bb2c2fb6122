/*
 * Derives a pinch from Input's touches without keeping state between frames: each finger's earlier
 * position is its position minus this frame's delta.
 */
#include "engine/input/PinchGesture.h"

#include "engine/input/Input.h"

#include <glm/geometric.hpp>

namespace Engine {

namespace {

// Below this spread (pixels) the fingers are one point and the ratio means nothing.
constexpr float kSmallestSpreadPixels = 4.0f;

bool IsHeld(const Touch& touch) { return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled; }

} // namespace

std::optional<Pinch> ReadPinch() {
    Touch fingers[2];
    int found = 0;
    for (int i = 0; i < Input::touchCount() && found < 2; ++i) {
        const Touch touch = Input::GetTouch(i);
        // Released touches stay listed for a frame, so they are skipped and the first two held
        // ones are taken.
        if (IsHeld(touch)) fingers[found++] = touch;
    }
    if (found < 2) return std::nullopt;
    Pinch pinch;
    pinch.centre = 0.5f * (fingers[0].position + fingers[1].position);
    // A new finger has no position from the previous frame to compare with.
    if (fingers[0].phase == TouchPhase::Began || fingers[1].phase == TouchPhase::Began) {
        pinch.previousCentre = pinch.centre;
        return pinch;
    }
    const glm::vec2 before0 = fingers[0].position - fingers[0].deltaPosition;
    const glm::vec2 before1 = fingers[1].position - fingers[1].deltaPosition;
    pinch.previousCentre = 0.5f * (before0 + before1);
    const float spreadBefore = glm::distance(before0, before1);
    const float spreadNow = glm::distance(fingers[0].position, fingers[1].position);
    // Spreads of 100 and then 150 give 1.5. If either is below the limit, scale stays 1 while the
    // centres still report the move.
    if (spreadBefore >= kSmallestSpreadPixels && spreadNow >= kSmallestSpreadPixels) pinch.scale = spreadNow / spreadBefore;
    return pinch;
}

} // namespace Engine
