#pragma once
#include "engine/text/Font.h"
#include "engine/text/RichText.h"

#include <functional>
#include <vector>

namespace Engine {

struct ShapedGlyph {
    uint32_t glyphIndex = 0;
    float advancePixels = 0.0f;
    float offsetXPixels = 0.0f;
    float offsetYPixels = 0.0f; // up from the baseline
};

// The smallest piece a line may be broken around: one HarfBuzz cluster (a grapheme, or a
// ligature's characters).
struct ShapedCluster {
    size_t start = 0; // bytes of the plain text
    size_t end = 0;
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
    float advancePixels = 0.0f;
    bool rightToLeft = false; // glyphs are stored in reading order; draw them reversed
    int run = 0;
    const Font* font = nullptr;
    TextSpanStyle style;
};

// A paragraph (text between line feeds) shaped into clusters, in reading order.
struct ShapedParagraph {
    size_t start = 0;
    size_t end = 0;
    std::vector<ShapedGlyph> glyphs;
    std::vector<ShapedCluster> clusters;
};

// Chooses the font a span is drawn with.
using FontForStyle = std::function<const Font&(const TextSpanStyle&)>;

// Shapes plain[start, end) of the styled text with HarfBuzz. The text is cut into runs where
// the style or the script changes; each run's script and direction are guessed from its text.
ShapedParagraph ShapeParagraph(const StyledText& text, size_t start, size_t end, const FontForStyle& fontFor);

} // namespace Engine
