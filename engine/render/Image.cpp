/*
 * Looks up single pixels of an RGBA8 picture, by row or by screen point, and averages a picture
 * down to half its size, all through PixelAt, which answers transparent black outside the picture.
 */
#include "engine/render/Image.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

glm::u8vec4 Image::PixelAt(int x, int row) const {
    if (x < 0 || row < 0 || x >= widthPixels || row >= heightPixels) return glm::u8vec4(0);
    const size_t at =
        (static_cast<size_t>(row) * static_cast<size_t>(widthPixels) + static_cast<size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

glm::u8vec4 Image::PixelAtScreenPoint(glm::vec2 screenPixel) const {
    // Floor, not a plain cast: -0.5 becomes -1 and misses the picture, where a cast would give
    // column 0.
    const int x = static_cast<int>(std::floor(screenPixel.x));
    const int fromBottom = static_cast<int>(std::floor(screenPixel.y));
    // In a picture 100 pixels tall, a screen y of 0.5 lands on row 99, the last one stored.
    return PixelAt(x, heightPixels - 1 - fromBottom);
}

Image Image::HalfSize() const {
    Image half;
    half.widthPixels = std::max(1, widthPixels / 2);
    half.heightPixels = std::max(1, heightPixels / 2);
    half.rgba.resize(static_cast<size_t>(half.widthPixels) * static_cast<size_t>(half.heightPixels) * 4);
    // A side of one pixel stays one pixel: the second tap falls back onto the first.
    const int stepX = widthPixels > 1 ? 1 : 0;
    const int stepRow = heightPixels > 1 ? 1 : 0;
    uint8_t* out = half.rgba.data();
    for (int row = 0; row < half.heightPixels; ++row)
        for (int x = 0; x < half.widthPixels; ++x, out += 4) {
            const glm::ivec4 sum = glm::ivec4(PixelAt(2 * x, 2 * row)) + glm::ivec4(PixelAt(2 * x + stepX, 2 * row)) +
                                   glm::ivec4(PixelAt(2 * x, 2 * row + stepRow)) +
                                   glm::ivec4(PixelAt(2 * x + stepX, 2 * row + stepRow));
            // Adding 2 before dividing by 4 rounds to nearest: a sum of 1019 gives 255, not 254.
            // The largest sum, 1020, also gives 255 and fits the byte.
            for (int channel = 0; channel < 4; ++channel) out[channel] = static_cast<uint8_t>((sum[channel] + 2) / 4);
        }
    return half;
}

} // namespace Engine
