#include "engine/ui/Sprite.h"

#include "engine/assets/AssetDatabase.h"

#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cctype>
#include <cstring>

namespace Engine {

namespace {

bool EndsWith(const std::filesystem::path& file, std::string_view suffix) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == suffix;
}

// An SVG at its natural size first, to learn its shape, then at the size wanted.
SDL_Surface* RasteriseSvg(const std::filesystem::path& file, int longerSidePixels) {
    SDL_RWops* natural = SDL_RWFromFile(file.c_str(), "rb");
    if (!natural) return nullptr;
    SDL_Surface* probe = IMG_LoadSVG_RW(natural);
    SDL_RWclose(natural);
    if (!probe) return nullptr;
    const bool wide = probe->w >= probe->h;
    SDL_FreeSurface(probe);
    SDL_RWops* sized = SDL_RWFromFile(file.c_str(), "rb");
    if (!sized) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(sized, wide ? longerSidePixels : 0, wide ? 0 : longerSidePixels);
    SDL_RWclose(sized);
    return surface;
}

} // namespace

std::unique_ptr<Sprite> LoadSpriteFile(const std::filesystem::path& file, int svgSizePixels, std::string& error) {
    SDL_Surface* loaded = EndsWith(file, ".svg") ? RasteriseSvg(file, std::max(1, svgSizePixels))
                                                 : IMG_Load(file.c_str());
    if (!loaded) {
        error = "SDL_image cannot read " + file.string() + ": " + IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = "cannot convert " + file.string() + " to RGBA: " + SDL_GetError();
        return nullptr;
    }
    Image pixels;
    pixels.widthPixels = rgba->w;
    pixels.heightPixels = rgba->h;
    pixels.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(pixels.rgba.data() + static_cast<size_t>(row) * rowBytes,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * static_cast<size_t>(rgba->pitch),
                    rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return std::make_unique<Sprite>(std::move(pixels));
}

void RegisterSpriteLoaders(int svgSizePixels) {
    auto loader = [svgSizePixels](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Asset> {
        return LoadSpriteFile(file, svgSizePixels, error);
    };
    AssetDatabase::RegisterLoader(".png", loader);
    AssetDatabase::RegisterLoader(".svg", loader);
}

} // namespace Engine
