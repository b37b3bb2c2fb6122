#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace TestRows {

// A table row's name for the test runner from its readable text: letters and digits stay,
// '-' reads "minus", '.' "p", '+' "plus", every other run of characters becomes one '_'
// (so " 1" and "1 " stay apart). "-0.5" gives "minus0p5", "" gives "empty".
inline std::string RowName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        else if (c == '-') name += "minus";
        else if (c == '.') name += "p";
        else if (c == '+') name += "plus";
        else if (name.empty() || name.back() != '_') name += '_';
    }
    return name.empty() ? "empty" : name;
}

// Numbers as short text: 0.333333f gives "0.333333", 2.0f gives "2".
inline std::string Number(float value) {
    std::string text = std::to_string(value);
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
        const bool dot = text.back() == '.';
        text.pop_back();
        if (dot) break;
    }
    return text;
}

} // namespace TestRows
