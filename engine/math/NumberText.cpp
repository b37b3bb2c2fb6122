#include "engine/math/NumberText.h"

#include <charconv>
#include <cmath>
#include <fast_float/fast_float.h>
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

// fast_float reads a number past the range as infinity or zero without saying so; a text that
// spells neither is out of range, as std::from_chars has it.
template <class Number>
std::from_chars_result ParseFloatChars(const char* first, const char* last, Number& value) {
    Number parsed{};
    const auto result = fast_float::from_chars(first, last, parsed, fast_float::chars_format::general);
    if (result.ec != std::errc()) return {result.ptr, result.ec};
    const std::string_view spelled(first, static_cast<size_t>(result.ptr - first));
    const bool spellsInfinity = spelled.find_first_of("iI") != std::string_view::npos;
    const size_t exponent = spelled.find_first_of("eE");
    const bool spellsNonZero =
        spelled.substr(0, exponent).find_first_of("123456789") != std::string_view::npos;
    if ((std::isinf(parsed) && !spellsInfinity) || (parsed == Number{} && spellsNonZero))
        return {result.ptr, std::errc::result_out_of_range};
    value = parsed;
    return {result.ptr, std::errc()};
}

} // namespace

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return ParseFloatChars(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return ParseFloatChars(first, last, value);
}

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
    const auto result = FloatFromChars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace Engine
