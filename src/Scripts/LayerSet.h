#pragma once
#include "engine/physics/LayerMask.h"

#include <optional>
#include <string>
#include <string_view>

// A layer mask that prefabs write by layer names, "HexTile|Indicator" ("" for none). The names
// must be defined (RegisterBoardLayers) before anything is read.
struct LayerSet {
    Engine::LayerMask mask;

    std::string ToString() const;
    // Null for a name no layer has.
    static std::optional<LayerSet> Parse(std::string_view text);
};
