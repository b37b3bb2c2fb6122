// The browser's PNG writer (stb_image_write): SDL2_image has no wasm build here.
#include "engine/core/Log.h"
#include "engine/render/Image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Engine {

bool Image::SavePng(const std::filesystem::path& path) const {
    if (empty()) {
        Log::Error("Cannot save " + path.string() + ": the picture is empty");
        return false;
    }
    if (stbi_write_png(path.c_str(), widthPixels, heightPixels, 4, rgba.data(), widthPixels * 4) == 0) {
        Log::Error("Cannot save " + path.string());
        return false;
    }
    return true;
}

} // namespace Engine
