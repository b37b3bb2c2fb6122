// The free slots' positions as a saved record holds them: only board positions are kept, and
// the kept list writes and reads back the same.
#include "FuzzTarget.h"
#include "src/Scripts/Manager/HexMapStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HexMapStrings::Problems problems;
    const std::vector<glm::vec3> slots = HexMapStrings::IndicatorsFromJson(Fuzz::Text(data, size), problems);
    for (const glm::vec3& slot : slots) FUZZ_CHECK(HexMapStrings::IsBoardPosition(slot), std::string(Fuzz::Text(data, size)));

    const std::string written = HexMapStrings::IndicatorsToJson(slots);
    HexMapStrings::Problems again;
    const std::vector<glm::vec3> read = HexMapStrings::IndicatorsFromJson(written, again);
    FUZZ_CHECK(again.empty(), written);
    FUZZ_CHECK(read == slots, written);
    return 0;
}
