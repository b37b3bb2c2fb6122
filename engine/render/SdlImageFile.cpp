/*
 * Encodes an image's RGBA pixels as a PNG through SDL2_image; a failure is logged and returned as
 * false.
 */
#include "engine/render/Image.h"

#include "engine/core/Log.h"

#include <SDL2/SDL_image.h>

namespace Engine {

bool Image::SavePng(const std::filesystem::path& path) const {
    if (empty()) {
        Log::Error("Cannot save " + path.string() + ": the picture is empty");
        return false;
    }
    // The surface borrows rgba instead of copying it, so the pixels must outlive it. Rows are
    // tightly packed: 100 pixels wide gives a pitch of 400 bytes.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), widthPixels, heightPixels, 32,
                                           widthPixels * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Cannot save " + path.string() + ": " + SDL_GetError());
        return false;
    }
    // Closing flushes: a disk that is full or a file that takes no bytes shows there.
    SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "wb");
    // The 0 leaves the file open after encoding, so the close below happens once and its result
    // can still turn success into failure.
    bool saved = file != nullptr && IMG_SavePNG_RW(surface, file, 0) == 0;
    if (file != nullptr && SDL_RWclose(file) != 0) saved = false;
    SDL_FreeSurface(surface);
    if (!saved) Log::Error("Cannot save " + path.string() + ": " + SDL_GetError());
    return saved;
}

} // namespace Engine
