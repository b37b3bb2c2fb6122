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

} // namespace Engine
