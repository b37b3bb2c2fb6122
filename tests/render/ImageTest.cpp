#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

Image Filled(int widthPixels, int heightPixels, std::vector<uint8_t> rgba) {
    return Image{widthPixels, heightPixels, std::move(rgba)};
}

struct HalfSizeCase {
    const char* name;
    Image full;
    Image half;
};

class ImageHalfSizeTest : public ::testing::TestWithParam<HalfSizeCase> {};

TEST_P(ImageHalfSizeTest, AveragesTheBlockEachPixelCovers) {
    const Image half = GetParam().full.HalfSize();
    EXPECT_EQ(half.widthPixels, GetParam().half.widthPixels);
    EXPECT_EQ(half.heightPixels, GetParam().half.heightPixels);
    EXPECT_EQ(half.rgba, GetParam().half.rgba);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ImageHalfSizeTest,
    ::testing::Values(
        // Two 2x2 blocks: one of red and black (averages to half red), one of a colour and its opacity.
        HalfSizeCase{"FourByTwo",
                     Filled(4, 2, {200, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 0, 10, 20, 30, 200,
                                   200, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 0, 10, 20, 30, 200}),
                     Filled(2, 1, {100, 0, 0, 255, 10, 20, 30, 100})},
        // An odd side drops its last column, as GL's level sizes do.
        HalfSizeCase{"ThreeByTwo",
                     Filled(3, 2, {4, 4, 4, 4, 8, 8, 8, 8, 255, 255, 255, 255,
                                   4, 4, 4, 4, 8, 8, 8, 8, 255, 255, 255, 255}),
                     Filled(1, 1, {6, 6, 6, 6})},
        // A side of one pixel stays one pixel while the other halves.
        HalfSizeCase{"OneByFour",
                     Filled(1, 4, {0, 0, 0, 0, 100, 100, 100, 100, 50, 50, 50, 50, 51, 51, 51, 51}),
                     Filled(1, 2, {50, 50, 50, 50, 51, 51, 51, 51})},
        HalfSizeCase{"OneByOne", Filled(1, 1, {9, 8, 7, 6}), Filled(1, 1, {9, 8, 7, 6})}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
