/*
 * Converts a layer mask to a bar-separated list and back, with the layer's number standing in
 * where it has no name.
 */
#include "src/Scripts/LayerSet.h"

std::string LayerSet::ToString() const {
    std::string text;
    for (int layer = 0; layer < Engine::Layers::kCount; ++layer) {
        if (!mask.Contains(layer)) continue;
        std::string name = Engine::Layers::LayerToName(layer);
        if (name.empty()) name = std::to_string(layer); // an unnamed layer keeps its number
        if (!text.empty()) text += '|';
        text += name;
    }
    return text;
}

std::optional<LayerSet> LayerSet::Parse(std::string_view text) {
    LayerSet set;
    while (!text.empty()) {
        const size_t bar = text.find('|');
        const std::string_view name = text.substr(0, bar);
        int layer = Engine::Layers::NameToLayer(name);
        // Digits are tried only after the name lookup fails, which reads back the numbers ToString
        // writes.
        if (layer < 0 && !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos)
            layer = std::stoi(std::string(name));
        // One unknown entry rejects the whole text, so no partly filled set is returned.
        if (layer < 0 || layer >= Engine::Layers::kCount) return std::nullopt;
        set.mask = set.mask | Engine::LayerMask::OfLayer(layer);
        // "2|5" leaves "5" for the next round; without a bar the empty view ends the loop.
        text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
    }
    return set;
}
