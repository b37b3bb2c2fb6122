#pragma once
#include <array>
#include <compare>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A 128-bit identifier, written as 32 lowercase hex digits in 8-4-4-4-12 groups.
class Guid {
public:
    // The empty (all-zero) identifier.
    Guid() = default;
    explicit Guid(const std::array<uint8_t, 16>& bytes) : bytes_(bytes) {}

    // "0f8fad5b-d9cb-469f-a165-70867728950e" or the same 32 digits without dashes, either case.
    static std::optional<Guid> Parse(std::string_view text);
    // A random version-4 identifier from the system's entropy, never from the game's seeded source.
    static Guid NewGuid();

    std::string ToString() const;
    bool IsEmpty() const { return *this == Guid(); }
    const std::array<uint8_t, 16>& Bytes() const { return bytes_; }

    friend bool operator==(const Guid&, const Guid&) = default;
    // Orders by bytes, which is also the order of the text.
    friend std::strong_ordering operator<=>(const Guid& a, const Guid& b) {
        return std::memcmp(a.bytes_.data(), b.bytes_.data(), a.bytes_.size()) <=> 0;
    }

private:
    std::array<uint8_t, 16> bytes_{};
};

} // namespace Engine

template <> struct std::hash<Engine::Guid> {
    std::size_t operator()(const Engine::Guid& guid) const noexcept;
};
