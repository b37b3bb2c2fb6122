#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

#include <string_view>

// A free slot next to the placed tiles. Pressing its shape chooses where the next tile goes.
class HexIndicator final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "HexIndicator";

    // When the primary pointer taps the slot's shape: raises "OnIndicatorClick" with the
    // slot's node, unless the pointer is over a UI element. A tap, not a press, so that a pan
    // or a pinch that starts on a slot offers nothing.
    void OnMouseTap() override;

    static void Reflect(Engine::TypeBuilder<HexIndicator>&) {}
};
