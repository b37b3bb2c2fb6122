/*
 * Pairs each held finger with a small pointer id and shares id 0 with the mouse, so a backend
 * assigns on touch down, looks up on move and lift, then releases.
 */
#include "engine/platform/FingerPointers.h"

#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

int FingerPointers::Find(int64_t finger) const {
    for (const Slot& slot : fingers_)
        if (slot.finger == finger) return slot.pointerId;
    return -1;
}

int FingerPointers::Assign(int64_t finger) {
    if (const int existing = Find(finger); existing >= 0) return existing;
    auto taken = [&](int pointerId) {
        if (pointerId == 0 && mouseHeld_) return true;
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const Slot& slot) { return slot.pointerId == pointerId; });
    };
    int pointerId = 0;
    // With ids 0 and 2 in use this stops at 1; the list is finite, so a free id always turns up.
    while (taken(pointerId))
        ++pointerId;
    fingers_.push_back({finger, pointerId});
    return pointerId;
}

void FingerPointers::Release(int64_t finger) {
    std::erase_if(fingers_, [&](const Slot& slot) { return slot.finger == finger; });
}

void FingerPointers::DropAll() {
    Input::CancelAllPointers();
    mouseHeld_ = false;
    fingers_.clear();
}

} // namespace Engine
