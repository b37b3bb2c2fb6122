// The browser's picture decoder: PNGs through stb_image. SDL2_image has no wasm build here, so
// the web build rasterises each SVG when it packs the assets, into "<name>.svg.png" beside it
// with its longer side kWebSvgSizePixels long, and this reads that.
#include "engine/ui/PictureDecoder.h"

#include <cstring>
#include <fstream>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace Engine {

namespace {

std::filesystem::path PackedPicture(const std::filesystem::path& file, bool svg) {
    if (!svg) return file;
    std::filesystem::path packed = file;
    packed += ".png";
    return packed;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Image Decode(const std::filesystem::path& file) {
    const std::string bytes = ReadAll(file);
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return {};
    Image image;
    image.widthPixels = width;
    image.heightPixels = height;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

} // namespace

bool CanDecodePicture(const std::filesystem::path& file, bool svg, std::string& why) {
    std::ifstream in(PackedPicture(file, svg), std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    if (in && std::memcmp(signature, "\x89PNG\r\n\x1a\n", sizeof signature) == 0) return true;
    why = "cannot read " + file.string() + (svg ? ": no rasterised copy was packed" : ": not a PNG");
    return false;
}

std::future<Image> StartDecodingPicture(const std::filesystem::path& file, bool svg, int) {
    return std::async(std::launch::deferred, Decode, PackedPicture(file, svg));
}

} // namespace Engine
