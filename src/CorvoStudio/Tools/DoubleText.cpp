/*
 * Turns a double into text by asking for its shortest scientific digits and laying them out again
 * as plain or exponent notation, without consulting the locale. NaN, the infinities and both zeros
 * are answered first, so the layout code sees only finite, non-zero values.
 */
#include "src/CorvoStudio/Tools/DoubleText.h"

#include "engine/math/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace CorvoStudio::Tools {

std::string DefaultDoubleText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0) return std::signbit(value) ? "-0" : "0";

    // Shortest round-trip digits in scientific form, "-1.5e-07", taken apart.
    char buffer[64];
    const auto end = Engine::FloatToChars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    const size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    // The copy into a string ends the slice with the null that atoi needs; atoi accepts the sign,
    // so "+03" gives 3.
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&&
    // once it is inlined here.
    std::string result = negative ? "-" : "";
    if (exponent < -4 || exponent >= 15) {
        result += digits.substr(0, 1);
        if (digits.size() > 1) result.append(".").append(digits, 1);
        const int magnitude = std::abs(exponent);
        result += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) result += '0';
        result += std::to_string(magnitude);
    } else if (exponent < 0) {
        // 0.00015 arrives as digits "15" and exponent -4: three zeros after the point, then the
        // digits.
        result += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        // Digits before the point: exponent 3 gives 4, so "15" is padded to "1500"; with exponent
        // 2, "12345" splits into "123.45".
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            result += digits + std::string(whole - digits.size(), '0');
        } else {
            result += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return result;
}

} // namespace CorvoStudio::Tools
