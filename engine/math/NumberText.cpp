/*
 * Converts floating-point numbers to text and back through the to_chars and from_chars style of
 * interface. The public formatters and the parser go through FloatToChars and FloatFromChars.
 * FloatToChars uses the standard library where it has floating-point support, and otherwise the
 * printf-based PrintfChars functions. Those find short output by printing with more and more
 * digits and parsing each try, so they depend on FloatFromChars being exact.
 */
#include "engine/math/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fast_float/fast_float.h>
#include <system_error>

namespace Engine {

namespace {

std::string NonFiniteText(float v) {
    // Tested first because every comparison with NaN is false, so the line below would call it
    // Infinity.
    if (std::isnan(v)) {
        return "NaN";
    }
    return v < 0.0f ? "-Infinity" : "Infinity";
}

// printf-style general text with the given significant digits; 'e' becomes 'E'.
std::string General(float v, int significantDigits) {
    // The callers ask for at most nine digits, which take up to 15 characters, as in
    // -1.17549435e-38.
    char buffer[32];
    const auto result = FloatToChars(buffer, buffer + sizeof buffer, v, std::chars_format::general, significantDigits);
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
    // Only digits before the exponent count: 0e5 is a true zero, while 1e-60 read as a float
    // becomes zero and is reported out of range. On failure value is left untouched.
    const bool spellsNonZero =
        spelled.substr(0, exponent).find_first_of("123456789") != std::string_view::npos;
    if ((std::isinf(parsed) && !spellsInfinity) || (parsed == Number{} && spellsNonZero))
        return {result.ptr, std::errc::result_out_of_range};
    value = parsed;
    return {result.ptr, std::errc()};
}

} // namespace

namespace PrintfChars {
namespace {

std::to_chars_result Printed(char* first, char* last, const char* format, int precision, double value) {
    // snprintf also writes a terminating zero, for which the caller's range need not have room, so
    // it prints here first. It returns the length the full text needs, which is how a cut-off text
    // is noticed.
    char text[64];
    const int length = std::snprintf(text, sizeof text, format, precision, value);
    if (length < 0 || length >= static_cast<int>(sizeof text) || length > last - first)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, std::errc()};
}

// The fewest digits that read back as the same value: printf rounds to the nearest at each count.
template <class Number>
std::to_chars_result FewestDigits(char* first, char* last, Number value, const char* format, int fromDigits, int toDigits) {
    std::to_chars_result result{last, std::errc::value_too_large};
    // For 0.15f and "%.*e", zero decimals give 2e-01, which reads back as another value, and one
    // decimal gives 1.5e-01, which matches and is returned.
    for (int digits = fromDigits; digits <= toDigits; ++digits) {
        result = Printed(first, last, format, digits, static_cast<double>(value));
        // Read back in the type of value: as a double, 0.1 would not equal 0.1f and many more
        // digits would be needed.
        Number back{};
        if (result.ec == std::errc() && FloatFromChars(first, result.ptr, back).ec == std::errc() && back == value)
            return result;
    }
    return result;
}

std::to_chars_result NonFinite(char* first, char* last, double value) {
    // The sign of a NaN shows only through signbit, since NaN < 0 is false.
    const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    const size_t length = std::strlen(text);
    if (static_cast<ptrdiff_t>(length) > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

} // namespace

// std::to_chars writes the shortest digits in fixed or scientific form, whichever is shorter,
// fixed on a tie.
std::to_chars_result Shortest(char* first, char* last, float value) {
    if (!std::isfinite(value)) return NonFinite(first, last, value);
    char scientific[64];
    // Zero to eight decimals after the leading digit make one to nine significant digits, and nine
    // identify any float.
    const auto scientificEnd = FewestDigits(scientific, scientific + sizeof scientific, value, "%.*e", 0, 8);
    if (scientificEnd.ec != std::errc()) return {last, scientificEnd.ec};
    const std::string_view text(scientific, static_cast<size_t>(scientificEnd.ptr - scientific));
    const size_t e = text.find('e');
    const bool negative = text.front() == '-';
    // The digits without sign and point, which the exponent then places: 1234.5 prints as
    // 1.2345e+03, giving 12345 and 3, and the last branch below builds 1234.5.
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    std::string fixed = negative ? "-" : "";
    if (exponent < 0) {
        // For 0.0015 the digits are 15 and the exponent is -3, so two zeros go between the point
        // and the digits.
        fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (digits.size() <= static_cast<size_t>(exponent) + 1) {
        // A whole number in fixed form is written with its exact digits, not zeros after the
        // shortest ones (same length).
        char whole[64];
        // The largest float has 39 digits before the point, so the buffer holds any of them.
        const auto end = Printed(whole, whole + sizeof whole, "%.*f", 0, value);
        fixed.assign(whole, end.ptr);
    } else {
        fixed += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
    }
    // 10000 and 1e+04 are both five characters, so the fixed form wins; 100000 is longer than
    // 1e+05, so the scientific one does.
    const std::string_view chosen = fixed.size() <= text.size() ? std::string_view(fixed) : text;
    if (static_cast<ptrdiff_t>(chosen.size()) > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, chosen.data(), chosen.size());
    return {first + chosen.size(), std::errc()};
}

std::to_chars_result General(char* first, char* last, float value, int precision) {
    if (!std::isfinite(value)) return NonFinite(first, last, value);
    return Printed(first, last, "%.*g", precision, value);
}

std::to_chars_result ShortestScientific(char* first, char* last, double value) {
    if (!std::isfinite(value)) return NonFinite(first, last, value);
    // Up to 17 significant digits, enough to identify any double.
    return FewestDigits(first, last, value, "%.*e", 0, 16);
}

} // namespace PrintfChars

#if defined(__cpp_lib_to_chars)
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format, int precision) {
    return std::to_chars(first, last, value, format, precision);
}
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
#else
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return PrintfChars::Shortest(first, last, value);
}
// Only the general format is asked for at a precision, and only scientific without one.
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format, int precision) {
    return PrintfChars::General(first, last, value, precision);
}
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format) {
    return PrintfChars::ShortestScientific(first, last, value);
}
#endif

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
    // Seven digits keep common values short, such as 0.1, but may lose the value: 16777216 becomes
    // 1.677722E+07, which reads back as 16777220. Nine digits then give 16777216. Negative zero
    // keeps its sign here.
    std::string text = General(v, 7);
    if (ParseFloatInvariant(text) != v) {
        text = General(v, 9);
    }
    // Marks whole numbers as floats, so 5 becomes 5.0. Text with an exponent, such as 1E+20, is
    // left as it is; General has already made the e a capital.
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
    // The whole text has to be used up, so an empty text, a leading space or a tail as in 1.5x
    // gives no value, and neither does a number out of range.
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace Engine
