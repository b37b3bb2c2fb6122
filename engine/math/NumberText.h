#pragma once
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Number text that never depends on the process locale: '.' decimal point, no group separators.

// At most 7 significant digits, trailing zeros dropped; exponent form ("1E-05", "1.234568E+07")
// when the decimal exponent is below -4 or at least 7. Negative zero gives "0"; non-finite
// values give "NaN", "Infinity" and "-Infinity".
std::string FormatGeneral7(float v);

// The shorter of 7 or 9 significant digits that reads back as the same float, with ".0" added
// to whole numbers ("0.0", "0.1", "0.333333343"). Exponent form follows the same rule as
// FormatGeneral7 for the digit count used ("1E+10", "1E-05"); JSON accepts both forms.
// Negative zero keeps its sign ("-0.0") so that it reads back bit for bit. Non-finite values
// have no JSON number: they give "NaN", "Infinity" and "-Infinity", which callers must handle.
std::string FormatJsonFloat(float v);

// The float the whole text spells, e.g. "3", "-0.5", "1E-05", "+2.5e3", and the non-finite words
// above. Nothing else is allowed: no surrounding spaces, no trailing characters, no hex, no value
// outside the float range.
std::optional<float> ParseFloatInvariant(std::string_view text);

// std::from_chars for floating point (general format), which not every standard library
// has (the browser build's has integers only): no leading '+' or spaces, the longest number
// at first, result_out_of_range (value untouched) when it lies beyond the type's range.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

// std::to_chars for floating point, which the browser build's standard library lacks as well:
// the shortest text that reads back as the same float; general format at a precision (printf's
// %.*g in the C locale); and a double's shortest digits in scientific form ("1.5e-07").
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format, int precision);
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format);

// The same through snprintf, which every C library has: what FloatToChars uses where the
// standard library has no floating-point to_chars. Declared here so that tests can hold it
// against std::to_chars where that exists.
namespace PrintfChars {
std::to_chars_result Shortest(char* first, char* last, float value);
std::to_chars_result General(char* first, char* last, float value, int precision);
std::to_chars_result ShortestScientific(char* first, char* last, double value);
} // namespace PrintfChars

} // namespace Engine
