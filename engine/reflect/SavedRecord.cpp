/*
 * Puts a checksum at the head of a record's JSON text and checks it on reading. SealRecordText
 * hashes all that follows the opening brace, and CheckRecordSeal finds the same bytes by fixed
 * offsets, so both depend on the exact layout of kSealPrefix and kDigits.
 */
#include "engine/reflect/SavedRecord.h"

#include <cstdint>

namespace Engine {

namespace {

constexpr std::string_view kSealKey = "$checksum";
// What the text starts with when sealed: the checksum's 16 digits and "\"," follow.
constexpr std::string_view kSealPrefix = "{\n  \"$checksum\": \"";
constexpr size_t kDigits = 16;

// FNV-1a, 64 bits: any change of a single byte changes it.
std::string Checksum(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    constexpr char kHex[] = "0123456789abcdef";
    std::string digits(kDigits, '0');
    // Fills from the right: i = 0 puts the lowest four bits in the last place. Small hashes keep
    // their leading zeros.
    for (size_t i = 0; i < kDigits; ++i) digits[kDigits - 1 - i] = kHex[(hash >> (4 * i)) & 15];
    return digits;
}

} // namespace

std::string SealRecordText(std::string text) {
    if (text.empty() || text.front() != '{') return text;
    const std::string_view body = std::string_view(text).substr(1);
    std::string sealed;
    sealed.reserve(text.size() + kSealPrefix.size() + kDigits + 2);
    sealed.append(kSealPrefix).append(Checksum(body)).append("\",").append(body);
    return sealed;
}

void CheckRecordSeal(std::string_view text, Json& json, std::vector<std::string>& damage) {
    const auto member = json.find(kSealKey);
    // Text without a checksum passes with no damage noted.
    if (member == json.end()) return;
    // 18 + 16 + 2 = 36, just past the comma.
    const size_t bodyStart = kSealPrefix.size() + kDigits + 2;
    const bool inPlace = text.size() > bodyStart && text.starts_with(kSealPrefix) &&
                         text.substr(kSealPrefix.size() + kDigits, 2) == "\"," && member->is_string() &&
                         member->get<std::string>() == text.substr(kSealPrefix.size(), kDigits);
    if (!inPlace) {
        damage.push_back("the checksum is not where it is written");
    } else if (Checksum(text.substr(bodyStart)) != member->get<std::string>()) {
        damage.push_back("the checksum does not match the content");
    }
    // Removed even when damaged, so it is not read as a field.
    json.erase(kSealKey);
}

} // namespace Engine
