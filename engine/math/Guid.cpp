/*
 * Turns 128-bit identifiers into text and back, makes random ones and hashes them for unordered
 * containers. The text follows the order of the sixteen stored bytes, so whatever ToString writes,
 * Parse reads back to an equal value.
 */
#include "engine/math/Guid.h"

#include <cstring>
#include <random>

namespace Engine {

namespace {

// Where the dashes of the grouped form sit.
bool IsDashPosition(std::size_t index) {
    return index == 8 || index == 13 || index == 18 || index == 23;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
    const bool grouped = text.size() == 36;
    if (!grouped && text.size() != 32) {
        return std::nullopt;
    }
    std::array<uint8_t, 16> bytes{};
    std::size_t digitCount = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (grouped && IsDashPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        const int value = HexDigitValue(text[i]);
        if (value < 0) return std::nullopt;
        // Each byte takes two digits, high one first: for "0f" it is 0 after the first and 0 << 4
        // | 15 = 15 after the second. Both accepted lengths leave exactly 32 digits, so the index
        // stays below 16.
        bytes[digitCount / 2] = static_cast<uint8_t>(bytes[digitCount / 2] << 4 | value);
        ++digitCount;
    }
    return Guid(bytes);
}

Guid Guid::NewGuid() {
    // One generator per thread, seeded on that thread's first call, so no lock is needed.
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    std::array<uint8_t, 16> bytes{};
    const uint64_t high = generator();
    const uint64_t low = generator();
    std::memcpy(bytes.data(), &high, 8);
    std::memcpy(bytes.data() + 8, &low, 8);
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Guid(bytes);
}

std::string Guid::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Two digits per byte plus the earlier dashes put these at text positions 8, 13, 18 and
        // 23, the ones Parse expects.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += kDigits[bytes_[i] >> 4];
        text += kDigits[bytes_[i] & 0x0F];
    }
    return text;
}

} // namespace Engine

std::size_t std::hash<Engine::Guid>::operator()(const Engine::Guid& guid) const noexcept {
    uint64_t high = 0;
    uint64_t low = 0;
    std::memcpy(&high, guid.Bytes().data(), 8);
    std::memcpy(&low, guid.Bytes().data() + 8, 8);
    // splitmix64's finaliser over both halves, so that every bit of either half moves the result.
    auto mix = [](uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    // Mixing high before the xor keeps guids with equal halves from all cancelling to the same
    // value.
    return static_cast<std::size_t>(mix(mix(high) ^ low));
}
