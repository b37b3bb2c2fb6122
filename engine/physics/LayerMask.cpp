/*
 * Maps layer names to indices and masks through one table of 32 names, searched in order. Define
 * keeps a name on at most one layer, so that a search has a single answer.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"

#include <array>

namespace Engine {

namespace {
// Indexed by layer number. Never freed, so names can still be looked up during static destruction.
std::array<std::string, Layers::kCount>& LayerNames() {
    static auto* names = new std::array<std::string, Layers::kCount>{"Default", "", "", "", "", "UI"};
    return *names;
}
} // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    LayerMask mask;
    for (std::string_view name : layerNames) {
        const int layer = Layers::NameToLayer(name);
        if (layer < 0)
            Log::Warning("LayerMask::GetMask: no layer is named '" + std::string(name) + "'");
        else
            mask = mask | OfLayer(layer);
    }
    return mask;
}

int Layers::NameToLayer(std::string_view name) {
    // A layer whose name moved away holds an empty string, which an empty name would otherwise
    // match.
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    for (int layer = 0; layer < kCount; ++layer)
        if (names[layer] == name) return layer;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return LayerNames()[layer];
}

void Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("Layers::Define: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    if (name.empty()) {
        Log::Error("Layers::Define: layer " + std::to_string(layer) + " needs a name");
        return;
    }
    auto& names = LayerNames();
    const int previous = NameToLayer(name);
    // With "UI" on layer 5, Define(7, "UI") clears entry 5 before filling entry 7. Masks already
    // built keep their bits.
    if (previous >= 0 && previous != layer) names[previous].clear();
    names[layer] = std::string(name);
}

} // namespace Engine
