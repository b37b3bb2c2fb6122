#pragma once
#include "engine/assets/Asset.h"
#include "engine/render/Image.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// A picture the UI draws: RGBA8 pixels, top row first. The UI renderer uploads it as a
// texture on first use.
class Sprite final : public Asset {
public:
    static constexpr std::string_view kTypeName = "Sprite";

    Sprite() = default;
    explicit Sprite(Image pixels) : pixels_(std::move(pixels)) {}

    const Image& pixels() const { return pixels_; }
    int widthPixels() const { return pixels_.widthPixels; }
    int heightPixels() const { return pixels_.heightPixels; }

private:
    Image pixels_;
};

// Reads a PNG, or rasterises an SVG with its longer side svgSizePixels long, through
// SDL2_image; null with error set when the file cannot be read.
std::unique_ptr<Sprite> LoadSpriteFile(const std::filesystem::path& file, int svgSizePixels, std::string& error);

// Teaches the asset database to load ".png" and ".svg" files as Sprites. Asset database
// resets forget loaders; call again after one.
void RegisterSpriteLoaders(int svgSizePixels = 256);

} // namespace Engine
