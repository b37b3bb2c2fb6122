#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

#include <string_view>

// A free slot next to the placed tiles. Pressing its shape chooses where the next tile goes.
class HexIndicator final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "HexIndicator";

    // When the primary pointer is pressed over the slot's shape: raises "OnIndicatorClick" with
    // the slot's node, unless the press began over a UI element or in an earlier frame.
    void OnMouseDown() override;

    static void Reflect(Engine::TypeBuilder<HexIndicator>&) {}
};
