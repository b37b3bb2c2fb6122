#pragma once
#include "src/Scripts/HexTile.h"

#include <cstdint>
#include <glm/vec4.hpp>

// The game's colours, as sRGB in 0..1 (vertex colours are used as given). The six terrain
// colours stay apart for protanopes, deuteranopes and tritanopes too: they differ in
// lightness as well as hue.
namespace Look::Palette {

// 0xRRGGBB as an opaque colour.
constexpr glm::vec4 FromHex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(rgb & 0xFFu) / 255.0f, 1.0f};
}
// The colour darkened (factor < 1) or lightened (> 1), alpha kept.
glm::vec4 Shade(const glm::vec4& color, float factor);

// The ground of a side wedge; None (not a terrain) answers Land.
glm::vec4 Terrain(SideType side);

// Village.
inline constexpr glm::vec4 kWall = FromHex(0xF4EBD6);
inline constexpr glm::vec4 kRoof = FromHex(0xA9473D);
inline constexpr glm::vec4 kRoofDark = FromHex(0x7E4A45);
inline constexpr glm::vec4 kDoor = FromHex(0x6E4B3A);
// Woods.
inline constexpr glm::vec4 kTrunk = FromHex(0x7A5236);
inline constexpr glm::vec4 kLeaf = FromHex(0x4F9A48);
inline constexpr glm::vec4 kLeafLight = FromHex(0x72B352);
inline constexpr glm::vec4 kLeafDeep = FromHex(0x3A8443);
// Open land.
inline constexpr glm::vec4 kStone = FromHex(0xA7A69C);
inline constexpr glm::vec4 kStoneDark = FromHex(0x8A8A84);
inline constexpr glm::vec4 kBush = FromHex(0x86BD5E);
// Water.
inline constexpr glm::vec4 kBankGrass = FromHex(0x9FCB70);
inline constexpr glm::vec4 kBankSand = FromHex(0xD8C695);
inline constexpr glm::vec4 kRipple = FromHex(0x8CC7EE);
// Track.
inline constexpr glm::vec4 kEmbankment = FromHex(0xBDB58C);
inline constexpr glm::vec4 kSleeper = FromHex(0x6F5340);
inline constexpr glm::vec4 kRail = FromHex(0xDCE0E6);
// Fields, in row order.
inline constexpr glm::vec4 kCropGold = FromHex(0xD7A93A);
inline constexpr glm::vec4 kCropGreen = FromHex(0x9DBB4C);
inline constexpr glm::vec4 kCropAmber = FromHex(0xE39A46);
// Tile body.
inline constexpr glm::vec4 kSoil = FromHex(0x8B6B50);
inline constexpr glm::vec4 kSymbol = FromHex(0xFBF7EC);

// Board markers. Components above 1 stay bright even in shadow: they read as glowing.
inline constexpr glm::vec4 kSlotRing{1.15f, 1.18f, 1.22f, 1.0f};
inline constexpr glm::vec4 kSlotPlate = FromHex(0xCADCE6);
inline constexpr glm::vec4 kTrayShelf = FromHex(0xF3EEE2);
inline constexpr glm::vec4 kTrayShelfEdge = FromHex(0x7F99A8);
inline constexpr glm::vec4 kMarkerGlow{1.7f, 1.35f, 0.45f, 1.0f};
inline constexpr glm::vec4 kMarkerStem = FromHex(0xF2E6C2);

// Sky and scenery.
// Over-bright, so cloud faces turned from the sun stay pale instead of turning grey.
inline constexpr glm::vec4 kCloud{2.0f, 2.0f, 2.05f, 1.0f};
inline constexpr glm::vec4 kCloudShade{1.6f, 1.68f, 1.82f, 1.0f};
inline constexpr glm::vec4 kHull = FromHex(0x8E5B3B);
inline constexpr glm::vec4 kDeck = FromHex(0xE2CFA4);
inline constexpr glm::vec4 kSail = FromHex(0xFAF7F0);
inline constexpr glm::vec4 kSmoke{1.5f, 1.5f, 1.55f, 1.0f};
inline constexpr glm::vec4 kSmokeShade{1.05f, 1.07f, 1.15f, 1.0f};
inline constexpr glm::vec4 kTrainBody = FromHex(0xC0463C);
inline constexpr glm::vec4 kTrainTrim = FromHex(0xE8C25A);
inline constexpr glm::vec4 kTrainDark = FromHex(0x3B3C46);
inline constexpr glm::vec4 kWindow = FromHex(0x9FD3EA);

} // namespace Look::Palette
