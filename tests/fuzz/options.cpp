// The command line: arguments are the input split at each NUL byte. A line is taken or refused
// with one reason; a taken one holds only values the game can run with.
#include "FuzzTarget.h"
#include "app/Options.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments;
    const std::string_view text = Fuzz::Text(data, size);
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\0', start), text.size());
        arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const Hexvale::ParsedOptions parsed = Hexvale::ParseOptions(arguments);
    if (!parsed.error.empty()) {
        FUZZ_CHECK(parsed.error.find('\n') == std::string::npos, parsed.error);
        return 0;
    }
    const Hexvale::Options& o = parsed.options;
    const std::string shown = std::string(text.begin(), text.end());
    FUZZ_CHECK(o.widthPixels >= 1 && o.widthPixels <= Hexvale::kMaxFrameSidePixels, shown);
    FUZZ_CHECK(o.heightPixels >= 1 && o.heightPixels <= Hexvale::kMaxFrameSidePixels, shown);
    FUZZ_CHECK(std::isfinite(o.fixedDeltaSeconds) && o.fixedDeltaSeconds >= 0.0001f && o.fixedDeltaSeconds <= 1.0f, shown);
    FUZZ_CHECK(!o.frames || *o.frames >= 0, shown);
    return 0;
}
