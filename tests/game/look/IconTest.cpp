#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// The repository's icon folder: the test runner names the source tree (a compiler cache may
// make this file's own path relative to the build folder).
std::filesystem::path IconFolder() {
    const char* source = std::getenv("HEXVALE_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "assets" / "icons";
}

class IconTest : public ::testing::TestWithParam<const char*> {};

// Every icon the UI names loads through SDL2_image and draws something: a picture with both
// painted and see-through pixels.
TEST_P(IconTest, LoadsAsAPictureWithAShape) {
    const std::filesystem::path path = IconFolder() / (std::string(GetParam()) + ".svg");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 128);
    EXPECT_EQ(rgba->h, 128);
    int painted = 0;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            painted += row[x * 4 + 3] > 128 ? 1 : 0;
    }
    const double coverage = static_cast<double>(painted) / (rgba->w * rgba->h);
    EXPECT_GT(coverage, 0.08) << "too little is drawn";
    EXPECT_LT(coverage, 0.85) << "the shape fills the whole square";
    SDL_FreeSurface(rgba);
}

INSTANTIATE_TEST_SUITE_P(Icons, IconTest,
                         ::testing::Values("tile", "star", "undo", "refresh", "eliminate", "tilepack", "back",
                                           "settings", "close", "check", "rotate", "gift", "wheel", "tileriver",
                                           "tilerail", "tileforest", "video"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
