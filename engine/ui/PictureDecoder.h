#pragma once
#include "engine/render/Image.h"

#include <filesystem>
#include <future>
#include <string>

namespace Engine {

// Reading PNG and SVG files into RGBA pixels, top row first. One backend per file: SDL2_image
// on the desktop, stb_image in the browser (whose SVGs are rasterised when the build packs them).

// Whether the file starts as the picture its name says (from its first bytes); false, with
// why, when it does not or cannot be read that way here.
bool CanDecodePicture(const std::filesystem::path& file, bool svg, std::string& why);

// Decodes the file (an SVG at its longer side svgSizePixels long): on a worker where there are
// threads, on first use where there are none. An empty image when it cannot (no logging).
std::future<Image> StartDecodingPicture(const std::filesystem::path& file, bool svg, int svgSizePixels);

} // namespace Engine
