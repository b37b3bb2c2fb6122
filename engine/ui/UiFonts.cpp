/*
 * Hands out one process-wide atlas and a cache of font faces, both created on first use and never
 * destroyed.
 */
#include "engine/ui/UiFonts.h"

#include "engine/text/FontLibrary.h"

#include <map>
#include <string>
#include <utility>

namespace Engine {

GlyphAtlas& UiFonts::Atlas() {
    static auto* atlas = new GlyphAtlas();
    return *atlas;
}

std::shared_ptr<FontFace> UiFonts::Face(std::string_view family, bool bold) {
    static auto* faces = new std::map<std::pair<std::string, bool>, std::shared_ptr<FontFace>>();
    auto key = std::make_pair(std::string(family), bold);
    auto found = faces->find(key);
    if (found != faces->end()) return found->second;
    std::shared_ptr<FontFace> face =
        family.empty() ? FontLibrary::Default(bold)
                       : FontLibrary::FindOrFallback(family, FontLibrary::kDefaultLanguage, bold);
    // Whatever the lookup returned is remembered, a fallback included, so a family and weight pair
    // is resolved once and later labels share the face.
    faces->emplace(std::move(key), face);
    return face;
}

} // namespace Engine
