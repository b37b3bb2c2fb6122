#pragma once
#include "engine/core/Component.h"

#include <cstdint>

namespace Engine {

// A component with per-frame hooks. A hook that a subclass does not override is
// dropped from the frame loop after its first call, so idle components cost nothing.
class Behaviour : public Component {
public:
    // Once, before the first Update, while enabled and active.
    virtual void Start() {}
    // Every frame, while enabled and active, after Start.
    virtual void Update() { skippedHooks_ |= kUpdateHook; }
    // Every frame after tweens and timed calls.
    virtual void LateUpdate() { skippedHooks_ |= kLateUpdateHook; }
    // Every fixed step of Time::fixedDeltaTime seconds.
    virtual void FixedUpdate() { skippedHooks_ |= kFixedUpdateHook; }
    // When the primary pointer is pressed over this object's collider.
    virtual void OnMouseDown() {}
    // When the primary pointer taps this object's collider (see Input::GetPrimaryTap), on release.
    virtual void OnMouseTap() {}

    Behaviour* AsBehaviour() final { return this; }

    // Moves on each time the object leaves the active hierarchy; routines started
    // before that stop.
    uint32_t ActivationEpoch() const { return activationEpoch_; }

    bool HasStarted() const { return startCalled_; }
    // True once the frame loop learnt that the subclass leaves this hook alone.
    bool SkipsHook(uint8_t hookBit) const { return (skippedHooks_ & hookBit) != 0; }

    static constexpr uint8_t kUpdateHook = 1;
    static constexpr uint8_t kLateUpdateHook = 2;
    static constexpr uint8_t kFixedUpdateHook = 4;

private:
    friend class World;
    uint8_t skippedHooks_ = 0;
    bool startCalled_ = false;
    uint32_t activationEpoch_ = 0;
};

} // namespace Engine
