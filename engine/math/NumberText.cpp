#include "engine/math/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Engine {

namespace {

std::string NonFiniteText(float v) {
    if (std::isnan(v)) {
        return "NaN";
    }
    return v < 0.0f ? "-Infinity" : "Infinity";
}

// printf-style general text with the given significant digits; 'e' becomes 'E'.
std::string General(float v, int significantDigits) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, significantDigits);
    std::string text(buffer, result.ptr);
    if (const auto e = text.find('e'); e != std::string::npos) {
        text[e] = 'E';
    }
    return text;
}

} // namespace

std::string FormatGeneral7(float v) {
    if (!std::isfinite(v)) {
        return NonFiniteText(v);
    }
    // Adding zero turns -0 into +0 and leaves every other value alone.
    return General(v + 0.0f, 7);
}

std::string FormatJsonFloat(float v) {
    if (!std::isfinite(v)) {
        return NonFiniteText(v);
    }
    std::string text = General(v, 7);
    if (ParseFloatInvariant(text) != v) {
        text = General(v, 9);
    }
    if (text.find_first_of(".E") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::optional<float> ParseFloatInvariant(std::string_view text) {
    // from_chars takes no leading '+', so one is skipped here (but never "+-").
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace Engine
