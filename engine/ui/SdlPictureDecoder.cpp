#include "engine/ui/PictureDecoder.h"

#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cstring>

namespace Engine {

namespace {

SDL_Surface* RasteriseSvgSized(const std::filesystem::path& file, int widthPixels, int heightPixels) {
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    if (!source) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, widthPixels, heightPixels);
    SDL_RWclose(source);
    return surface;
}

// Sized by its width first (most icons are square or wide); a tall one is drawn again
// sized by its height.
SDL_Surface* RasteriseSvg(const std::filesystem::path& file, int longerSidePixels) {
    SDL_Surface* byWidth = RasteriseSvgSized(file, longerSidePixels, 0);
    if (!byWidth || byWidth->w >= byWidth->h) return byWidth;
    SDL_FreeSurface(byWidth);
    return RasteriseSvgSized(file, 0, longerSidePixels);
}

// The file's pixels as RGBA; empty when SDL_image cannot read them (a worker thread: no logging).
Image DecodeSpriteFile(const std::filesystem::path& file, bool svg, int svgSizePixels) {
    SDL_Surface* loaded = svg ? RasteriseSvg(file, std::max(1, svgSizePixels)) : IMG_Load(file.c_str());
    if (!loaded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return {};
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
    return pixels;
}

// Whether the file starts as the picture its name says, read from its first bytes only.
bool LooksLikePicture(const std::filesystem::path& file, bool svg) {
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    if (!source) return false;
    const bool looks = svg ? IMG_isSVG(source) != 0 : IMG_isPNG(source) != 0;
    SDL_RWclose(source);
    return looks;
}

} // namespace

bool CanDecodePicture(const std::filesystem::path& file, bool svg, std::string& why) {
    // Started here, on the main thread: SDL_image's lazy start of its PNG reader is not safe
    // from two workers at once.
    static const bool pngReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!svg && !pngReady) {
        why = std::string("SDL_image cannot read PNG files: ") + IMG_GetError();
        return false;
    }
    if (!LooksLikePicture(file, svg)) {
        why = "SDL_image cannot read " + file.string() + (svg ? ": not an SVG" : ": not a PNG");
        return false;
    }
    return true;
}

std::future<Image> StartDecodingPicture(const std::filesystem::path& file, bool svg, int svgSizePixels) {
    return std::async(std::launch::async, DecodeSpriteFile, file, svg, svgSizePixels);
}

} // namespace Engine
