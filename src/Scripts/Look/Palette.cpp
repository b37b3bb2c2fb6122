/*
 * Holds the palette functions that need no compile-time evaluation: scaling a colour and looking
 * up a terrain's ground colour.
 */
#include "src/Scripts/Look/Palette.h"

namespace Look::Palette {

// Nothing is clamped, so a factor above 1 can push components past 1.
glm::vec4 Shade(const glm::vec4& color, float factor) {
    return {glm::vec3(color) * factor, color.a};
}

glm::vec4 Terrain(SideType side) {
    switch (side) {
    case SideType::House:
        return FromHex(0xCC8376); // dusty rose cobbles
    case SideType::Tree:
        return FromHex(0x26672D); // forest floor
    case SideType::Land:
        return FromHex(0xAED775); // meadow
    case SideType::River:
        return FromHex(0x4A9BD6); // water
    case SideType::Railway:
        return FromHex(0x7E7389); // slate ballast
    case SideType::Farm:
        return FromHex(0xE9CF41); // wheat
    case SideType::None:
        break;
    }
    // Repeats the Land colour; change both together.
    return FromHex(0xAED775);
}

} // namespace Look::Palette
