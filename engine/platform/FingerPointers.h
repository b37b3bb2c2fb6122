#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

// Gives each finger the system reports the lowest pointer id that is free, so that the first
// finger down is pointer 0 (the primary pointer, as the mouse is) and a second one is 1.
// Every backend with touches hands them to Input through this, so pinches read the same.
class FingerPointers {
public:
    // The finger's pointer id, assigned when first seen; pointer 0 stays taken while the
    // mouse button holds it.
    int Assign(int64_t finger);
    // The finger's pointer id, or -1 for a finger that is not down.
    int Find(int64_t finger) const;
    void Release(int64_t finger);
    void SetMouseHeld(bool held) { mouseHeld_ = held; }
    bool IsMouseHeld() const { return mouseHeld_; }
    // The system took every pointer away (focus lost, sent to the background): each held
    // pointer is cancelled in Input and forgotten.
    void DropAll();

private:
    struct Slot {
        int64_t finger;
        int pointerId;
    };
    std::vector<Slot> fingers_;
    bool mouseHeld_ = false;
};

} // namespace Engine
