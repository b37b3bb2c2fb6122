#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine {

// An RGBA8 picture, top row first.
struct Image {
    int widthPixels = 0;
    int heightPixels = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    // The pixel at column x of row (0 = top); transparent black outside the picture.
    glm::u8vec4 PixelAt(int x, int row) const;
    // The pixel under a screen point (pixels, origin bottom-left, as Input and Camera use).
    glm::u8vec4 PixelAtScreenPoint(glm::vec2 screenPixel) const;

    // The next smaller mipmap level: half as wide and half as tall (at least one pixel), each
    // pixel the average of the up to 2x2 pixels it covers.
    Image HalfSize() const;

    // Writes a PNG; false, with the reason logged, when it cannot.
    bool SavePng(const std::filesystem::path& path) const;
};

} // namespace Engine
