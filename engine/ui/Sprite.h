#pragma once
#include "engine/assets/Asset.h"
#include "engine/render/Image.h"

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// A picture the UI draws: RGBA8 pixels, top row first. The UI renderer uploads it as a
// texture on first use. A sprite read from a file may still be decoding on a worker: the
// first look at its pixels waits for them.
class Sprite final : public Asset {
public:
    static constexpr std::string_view kTypeName = "Sprite";

    Sprite() = default;
    explicit Sprite(Image pixels) : pixels_(std::move(pixels)) {}
    // Takes the pixels from decoding when first asked; an empty image means it failed
    // (logged then, naming source).
    Sprite(std::string source, std::future<Image> decoding)
        : source_(std::move(source)), decoding_(std::move(decoding)) {}

    const Image& pixels() const;
    int widthPixels() const { return pixels().widthPixels; }
    int heightPixels() const { return pixels().heightPixels; }

private:
    mutable Image pixels_;
    std::string source_;
    mutable std::future<Image> decoding_;
};

// Reads a PNG, or rasterises an SVG with its longer side svgSizePixels long, through
// SDL2_image, on a worker thread; null with error set when the file is missing or is not a
// PNG or SVG.
std::unique_ptr<Sprite> LoadSpriteFile(const std::filesystem::path& file, int svgSizePixels, std::string& error);

// Teaches the asset database to load ".png" and ".svg" files as Sprites. Asset database
// resets forget loaders; call again after one.
void RegisterSpriteLoaders(int svgSizePixels = 256);

} // namespace Engine
