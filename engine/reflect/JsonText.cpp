#include "engine/reflect/JsonText.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {
namespace {

// Shorter strings are left to the library: the quick pass pays off on long texts only.
constexpr size_t kLongString = 4096;
// Stands in for a long string while the library writes the rest; no string of the tree holds it.
constexpr char kMarkerByte = '\x01';

// What the library writes for a byte below 0x80: the byte itself, or its escape.
struct ByteText {
    uint8_t size = 1;
    char text[8] = {};
};

const std::array<ByteText, 128>& ByteTexts() {
    static const std::array<ByteText, 128> table = [] {
        std::array<ByteText, 128> texts;
        const auto set = [&texts](int c, std::string_view text) {
            texts[c].size = static_cast<uint8_t>(text.size());
            std::memcpy(texts[c].text, text.data(), text.size());
        };
        constexpr char kHex[] = "0123456789abcdef";
        for (int c = 0; c < 128; ++c) {
            const char byte = static_cast<char>(c);
            set(c, std::string_view(&byte, 1));
        }
        for (int c = 0; c < 0x20; ++c)
            set(c, std::string("\\u00") + kHex[c >> 4] + kHex[c & 15]);
        set('\b', "\\b");
        set('\t', "\\t");
        set('\n', "\\n");
        set('\f', "\\f");
        set('\r', "\\r");
        set('"', "\\\"");
        set('\\', "\\\\");
        return texts;
    }();
    return table;
}

// The length of the text's string literal, or nothing when a byte is not plain ASCII. One pass
// of comparisons the compiler can widen; only a text with control bytes is looked at again.
std::optional<size_t> LiteralSize(std::string_view text) {
    unsigned char any = 0;
    size_t doubled = 0;
    size_t controls = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        any |= byte;
        doubled += (byte == '"') | (byte == '\\');
        controls += byte < 0x20;
    }
    if (any >= 0x80) return std::nullopt;
    size_t size = text.size() + 2 + doubled;
    if (controls > 0)
        for (const char c : text)
            if (static_cast<unsigned char>(c) < 0x20)
                size += ByteTexts()[static_cast<unsigned char>(c)].size - 1u;
    return size;
}

// Writes every byte's text as one fixed-size copy through a pointer: a map string has a quote
// every dozen bytes, and a branch or an append per quote would cost more than the copy.
void AppendQuoted(std::string& out, std::string_view text, size_t literalSize) {
    const auto& texts = ByteTexts();
    const size_t start = out.size();
    out.resize(start + literalSize + sizeof(ByteText::text)); // room for the last fixed-size copy
    char* to = out.data() + start;
    *to++ = '"';
    for (const char c : text) {
        const ByteText& byte = texts[static_cast<unsigned char>(c)];
        std::memcpy(to, byte.text, sizeof byte.text);
        to += byte.size;
    }
    *to = '"';
    out.resize(start + literalSize);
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

struct Offer {
    std::shared_ptr<const std::string> text;
    std::shared_ptr<const std::string> literal;
};

Offer& Offered() {
    static Offer offer;
    return offer;
}

struct TakenString {
    std::string text;
    size_t literalSize = 0;
    std::shared_ptr<const std::string> literal; // when offered
};

// Moves each long plain string out, in the order the library writes them, leaving its marker.
void TakeLongStrings(Json& json, std::vector<TakenString>& taken) {
    if (json.is_string()) {
        std::string& text = json.get_ref<std::string&>();
        if (text.size() < kLongString) return;
        if (const Offer& offer = Offered(); offer.text && *offer.text == text) {
            taken.push_back({std::move(text), offer.literal->size(), offer.literal});
        } else if (const std::optional<size_t> literalSize = LiteralSize(text)) {
            taken.push_back({std::move(text), *literalSize, nullptr});
        } else {
            return;
        }
        json = Marker(taken.size() - 1);
    } else if (json.is_structured()) {
        for (Json& item : json)
            TakeLongStrings(item, taken);
    }
}

} // namespace

std::string JsonText(Json json, int indent) {
    std::vector<TakenString> taken;
    if (!HoldsMarkerByte(json)) TakeLongStrings(json, taken);
    std::string written = json.dump(indent);
    if (taken.empty()) return written;
    size_t size = written.size();
    for (const TakenString& string : taken)
        size += string.literalSize;
    std::string out;
    out.reserve(size);
    size_t from = 0;
    for (size_t i = 0; i < taken.size(); ++i) {
        const std::string marker = Json(Marker(i)).dump();
        const size_t at = written.find(marker, from);
        out.append(written, from, at - from);
        if (taken[i].literal)
            out += *taken[i].literal;
        else
            AppendQuoted(out, taken[i].text, taken[i].literalSize);
        from = at + marker.size();
    }
    out.append(written, from, std::string::npos);
    return out;
}

void OfferLiteral(std::string text, std::string literal) {
    Offered() = {std::make_shared<const std::string>(std::move(text)),
                 std::make_shared<const std::string>(std::move(literal))};
}

bool ParseJsonWithin(std::string_view text, Json& json, std::string& error, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                error = "nested deeper than " + std::to_string(maxDepth);
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    return true;
}

} // namespace Engine
