#include "engine/reflect/JsonText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace Engine {
namespace {

// Shorter strings are left to the library: the quick pass pays off on long texts only.
constexpr size_t kLongString = 4096;
// Stands in for a long string while the library writes the rest; no string of the tree holds it.
constexpr char kMarkerByte = '\x01';

bool IsPlainAscii(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// What the library writes for each byte below 0x80 that it escapes; empty where the byte stands as itself.
const std::array<std::string, 128>& Escapes() {
    static const std::array<std::string, 128> escapes = [] {
        std::array<std::string, 128> table;
        constexpr char kHex[] = "0123456789abcdef";
        for (int c = 0; c < 0x20; ++c) table[c] = std::string("\\u00") + kHex[c >> 4] + kHex[c & 15];
        table['\b'] = "\\b";
        table['\t'] = "\\t";
        table['\n'] = "\\n";
        table['\f'] = "\\f";
        table['\r'] = "\\r";
        table['"'] = "\\\"";
        table['\\'] = "\\\\";
        return table;
    }();
    return escapes;
}

// Sizes the text first, then writes it through a pointer: a map string has a quote every dozen
// bytes, and an append per quote would cost more than the copy.
void AppendQuoted(std::string& out, std::string_view text) {
    const auto& escapes = Escapes();
    size_t size = 2;
    for (const char c : text) size += std::max<size_t>(escapes[static_cast<unsigned char>(c)].size(), 1);
    const size_t start = out.size();
    out.resize(start + size);
    char* to = out.data() + start;
    *to++ = '"';
    for (const char c : text) {
        const std::string& escape = escapes[static_cast<unsigned char>(c)];
        if (escape.empty()) {
            *to++ = c;
        } else {
            std::memcpy(to, escape.data(), escape.size());
            to += escape.size();
        }
    }
    *to = '"';
}

bool HoldsMarkerByte(const Json& json) {
    if (json.is_string()) return json.get_ref<const std::string&>().find(kMarkerByte) != std::string::npos;
    if (json.is_object())
        for (const auto& [key, value] : json.items())
            if (key.find(kMarkerByte) != std::string::npos || HoldsMarkerByte(value)) return true;
    if (json.is_array())
        for (const Json& item : json)
            if (HoldsMarkerByte(item)) return true;
    return false;
}

std::string Marker(size_t index) {
    return kMarkerByte + std::to_string(index) + kMarkerByte;
}

// Moves each long plain string out, in the order the library writes them, leaving its marker.
void TakeLongStrings(Json& json, std::vector<std::string>& taken) {
    if (json.is_string()) {
        std::string& text = json.get_ref<std::string&>();
        if (text.size() < kLongString || !IsPlainAscii(text)) return;
        taken.push_back(std::move(text));
        json = Marker(taken.size() - 1);
    } else if (json.is_structured()) {
        for (Json& item : json) TakeLongStrings(item, taken);
    }
}

} // namespace

std::string JsonText(Json json, int indent) {
    std::vector<std::string> taken;
    if (!HoldsMarkerByte(json)) TakeLongStrings(json, taken);
    const std::string written = json.dump(indent);
    if (taken.empty()) return written;
    size_t size = written.size();
    for (const std::string& text : taken) size += text.size() + text.size() / 8;
    std::string out;
    out.reserve(size);
    size_t from = 0;
    for (size_t i = 0; i < taken.size(); ++i) {
        const std::string marker = Json(Marker(i)).dump();
        const size_t at = written.find(marker, from);
        out.append(written, from, at - from);
        AppendQuoted(out, taken[i]);
        from = at + marker.size();
    }
    out.append(written, from, std::string::npos);
    return out;
}

} // namespace Engine
