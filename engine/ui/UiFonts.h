#pragma once
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

#include <memory>
#include <string_view>

namespace Engine {

// The glyph atlas every UI label shares, and the faces labels ask for by family name.
class UiFonts {
public:
    static GlyphAtlas& Atlas();
    // The face of the family ("" is the game's default face); the default face, after an
    // error naming what was missing, when the family is not installed.
    static std::shared_ptr<FontFace> Face(std::string_view family, bool bold = false);
};

} // namespace Engine
