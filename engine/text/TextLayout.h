#pragma once
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };
// Lines longer than the box wrap onto the next line, or run past its edge.
enum class HorizontalOverflow { Wrap, Overflow };
// Lines below the box are kept, or dropped whole.
enum class VerticalOverflow { Overflow, Truncate };

struct TextSettings {
    std::shared_ptr<FontFace> font;
    std::shared_ptr<FontFace> boldFont; // for <b>; the regular face when unset
    int fontSizePixels = 32;
    // The box the text is laid out in; a width of 0 never wraps.
    float boxWidthPixels = 0.0f;
    float boxHeightPixels = 0.0f;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
    // Picks the largest size in [min, max] at which the text fits the box (else min);
    // <size=N> tags scale with it.
    bool bestFit = false;
    int bestFitMinSizePixels = 10;
    int bestFitMaxSizePixels = 40;
    // Multiplies every line's height.
    float lineSpacing = 1.0f;
    bool richText = true;
    glm::vec4 color{1.0f};
};

// Pixels relative to the box's top-left corner, y down.
struct TextRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x < right() && point.y >= y && point.y < bottom();
    }
};

struct TextGlyphQuad {
    TextRect rect;
    glm::vec4 uv{0.0f}; // u0, v0 (top-left), u1, v1 in the atlas page
    int atlasPage = 0;
    glm::vec4 color{1.0f};
    int character = 0; // index into TextLayout::characters
};

// One code point of the visible text (line feeds included).
struct TextCharacter {
    uint32_t sourceByte = 0; // where it stands in the string given to Build, markup included
    uint32_t sourceByteCount = 0;
    int line = 0;
    int link = -1; // index into TextLayout::links
    TextRect rect; // its share of the line box
};

struct TextLine {
    float top = 0.0f;
    float height = 0.0f;
    float baseline = 0.0f;
    float left = 0.0f;  // after alignment
    float width = 0.0f; // trailing spaces left out
    int firstCharacter = 0;
    int characterCount = 0;
};

// The boxes a <link="id"> covers, one per line it spans.
struct TextLink {
    std::string id;
    std::vector<TextRect> rects;
};

// A string laid out in a box: glyph quads for drawing, characters, lines and links for
// hit tests. Built in one go; build again when the text, settings or box change.
struct TextLayout {
    std::vector<TextGlyphQuad> quads;
    std::vector<TextCharacter> characters; // in string order
    std::vector<TextLine> lines;
    std::vector<TextLink> links;
    float preferredWidth = 0.0f;  // widest line if nothing wrapped
    float preferredHeight = 0.0f; // all lines as wrapped in the box, truncated ones included
    int fontSizePixels = 0;       // the size used, after best fit

    // Lays the text out, rasterising any glyph the atlas lacks. Without a font the layout is
    // empty and an error is logged.
    static TextLayout Build(std::string_view text, const TextSettings& settings, GlyphAtlas& atlas);

    // The character under the point, or the nearest one on the nearest line; -1 when empty.
    int CharacterIndexAt(glm::vec2 point) const;
    // The link under the point, or null.
    const TextLink* LinkAt(glm::vec2 point) const;
};

} // namespace Engine
