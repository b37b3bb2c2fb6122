#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// A set of object layers (bit n = layer n) that a query looks at.
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}

    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // The mask of one layer; empty for a layer outside 0..31.
    static constexpr LayerMask OfLayer(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask();
    }
    // The mask of the named layers; an unknown name is reported and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);

    constexpr bool Contains(int layer) const { return (value & OfLayer(layer).value) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(value | other.value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

// Names of the 32 object layers. "Default" (0) and "UI" (5) come predefined; the game
// names the rest.
class Layers {
public:
    static constexpr int kCount = 32;

    // The layer with that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty when it has none or lies outside 0..31.
    static std::string LayerToName(int layer);
    // Names a layer; the name moves if another layer had it. Bad input is reported and ignored.
    static void Define(int layer, std::string_view name);
};

} // namespace Engine
