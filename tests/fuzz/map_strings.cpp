// The board's placement strings and map JSON as a saved record holds them. Whatever the text,
// reading keeps only board positions, and what was kept writes and reads back the same.
#include "FuzzTarget.h"
#include "src/Scripts/Manager/HexMapStrings.h"

#include <cmath>

namespace {

void CheckPlacement(std::string_view text) {
    for (const bool wantRot : {false, true}) {
        const auto value = HexMapStrings::ParsePlacement(text, wantRot);
        if (!value) continue;
        FUZZ_CHECK(wantRot ? HexMapStrings::IsBoardAngles(*value) : HexMapStrings::IsBoardPosition(*value),
                   std::string(text));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    CheckPlacement(text);

    HexMapStrings::Problems problems;
    const HexMapStrings::TilePositions map = HexMapStrings::MapFromJson(text, problems);
    size_t tiles = 0;
    for (const auto& [id, placements] : map) {
        FUZZ_CHECK(!placements.empty(), id.ToString());
        for (const std::string& placement : placements) {
            FUZZ_CHECK(HexMapStrings::ParsePlacement(placement, false).has_value(), placement);
            FUZZ_CHECK(HexMapStrings::ParsePlacement(placement, true).has_value(), placement);
        }
        tiles += placements.size();
    }
    FUZZ_CHECK(tiles <= HexMapStrings::kMaxPlacedTiles, std::to_string(tiles));

    HexMapStrings::Problems again;
    const std::string written = HexMapStrings::MapToJson(map);
    FUZZ_CHECK(HexMapStrings::MapFromJson(written, again) == map, written);
    FUZZ_CHECK(again.empty(), written + "\n" + again.front());
    return 0;
}
