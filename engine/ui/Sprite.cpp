/*
 * Turns PNG and SVG files into sprites. Each load checks the file's first bytes at once and leaves
 * the decoding to a future, which the first call that needs the pixels collects.
 */
#include "engine/ui/Sprite.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/ui/PictureDecoder.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Engine {

namespace {

// Compares the lower-cased extension, so "ICON.SVG" matches ".svg"; suffix must itself be lower
// case.
bool EndsWith(const std::filesystem::path& file, std::string_view suffix) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == suffix;
}

} // namespace

const Image& Sprite::pixels() const {
    if (!decoding_.valid()) return pixels_;
    // get() leaves the future invalid, so later calls go straight to the kept pixels and a failed
    // decode is logged once.
    pixels_ = decoding_.get();
    if (pixels_.empty()) Log::Error("sprite " + source_ + ": its pixels cannot be read; it is drawn blank");
    return pixels_;
}

std::unique_ptr<Sprite> LoadSpriteFile(const std::filesystem::path& file, int svgSizePixels, std::string& error) {
    const bool svg = EndsWith(file, ".svg");
    if (!CanDecodePicture(file, svg, error)) return nullptr;
    return std::make_unique<Sprite>(file.string(), StartDecodingPicture(file, svg, svgSizePixels));
}

void RegisterSpriteLoaders(int svgSizePixels) {
    auto loader = [svgSizePixels](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Asset> {
        return LoadSpriteFile(file, svgSizePixels, error);
    };
    AssetDatabase::RegisterLoader(".png", loader);
    AssetDatabase::RegisterLoader(".svg", loader);
}

} // namespace Engine
