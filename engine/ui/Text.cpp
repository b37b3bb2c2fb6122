/*
 * Turns a label's text and settings into glyph quads, and lays the text out again only when
 * something it depends on has changed. AddQuads asks Layout for the glyphs. Layout compares a
 * fresh CurrentShape and the two strings with the stored key, and returns the stored layout when
 * they match. Measuring through preferredSize uses the same cache at the scale last used, so it
 * does not throw away what drawing built. Layouts are in screen pixels, and both users divide them
 * back into canvas units.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFonts.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Rounds to the nearest whole pixel but never below 1: 32 units at 1.5 pixels per unit give 48,
// and 10 units at 0.01 give 1 instead of 0.
int ScaledSize(int canvasUnits, float pixelsPerUnit) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(canvasUnits) * pixelsPerUnit)));
}

} // namespace

Text::LayoutShape Text::CurrentShape(float pixelsPerUnit) const {
    LayoutShape shape;
    shape.fontSize = fontSize;
    const RectTransform* rect = rectTransform();
    shape.boxPixels = (rect ? rect->rect().size() : glm::vec2(0.0f)) * pixelsPerUnit;
    shape.rgb = glm::vec3(color);
    // Packs two enum values into one int for a cheap comparison. Values 1 and 2 give 1 * 8 + 2 =
    // 10; pairs stay distinct while the second value is below 8. A setting that affects the layout
    // must be part of this shape, or changing it leaves the old layout in use.
    shape.alignment = static_cast<int>(horizontalAlignment) * 8 + static_cast<int>(verticalAlignment);
    shape.overflow = static_cast<int>(horizontalOverflow) * 8 + static_cast<int>(verticalOverflow);
    shape.bestFit = bestFit;
    shape.bestFitMinSize = bestFitMinSize;
    shape.bestFitMaxSize = bestFitMaxSize;
    shape.lineSpacing = lineSpacing;
    shape.richText = richText;
    shape.pixelsPerUnit = pixelsPerUnit;
    return shape;
}

const TextLayout& Text::Layout(float pixelsPerUnit) {
    // A zero, negative or NaN scale becomes 1, since callers divide by the scale stored in the
    // key.
    pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    const LayoutShape shape = CurrentShape(pixelsPerUnit);
    if (hasLayout_ && shape == layoutKey_.shape && text == layoutKey_.text && fontFamily == layoutKey_.fontFamily)
        return layout_;

    TextSettings settings;
    settings.font = UiFonts::Face(fontFamily);
    settings.boldFont = UiFonts::Face(fontFamily, true);
    settings.fontSizePixels = ScaledSize(fontSize, pixelsPerUnit);
    settings.boxWidthPixels = shape.boxPixels.x;
    settings.boxHeightPixels = shape.boxPixels.y;
    settings.horizontalAlignment = horizontalAlignment;
    settings.verticalAlignment = verticalAlignment;
    settings.horizontalOverflow = horizontalOverflow;
    settings.verticalOverflow = verticalOverflow;
    settings.bestFit = bestFit;
    settings.bestFitMinSizePixels = ScaledSize(bestFitMinSize, pixelsPerUnit);
    settings.bestFitMaxSizePixels = ScaledSize(bestFitMaxSize, pixelsPerUnit);
    settings.lineSpacing = lineSpacing;
    settings.richText = richText;
    // Alpha is applied when drawing, so fades do not lay the text out again.
    settings.color = glm::vec4(glm::vec3(color), 1.0f);
    layout_ = TextLayout::Build(text, settings, UiFonts::Atlas());
    layoutKey_ = LayoutKey{text, fontFamily, shape};
    hasLayout_ = true;
    return layout_;
}

glm::vec2 Text::preferredSize() {
    const float pixelsPerUnit = hasLayout_ ? layoutKey_.shape.pixelsPerUnit : 1.0f;
    const TextLayout& layout = Layout(pixelsPerUnit);
    return glm::vec2(layout.preferredWidth, layout.preferredHeight) / pixelsPerUnit;
}

void Text::AddQuads(std::vector<UiQuad>& quads, float pixelsPerUnit) {
    const RectTransform* rect = rectTransform();
    if (!rect || text.empty()) return;
    const TextLayout& layout = Layout(pixelsPerUnit);
    // The scale Layout really used, which differs from the argument when that was not positive.
    const float scale = layoutKey_.shape.pixelsPerUnit;
    const UiRect area = rect->rect();
    const float top = area.y + area.height;
    for (const TextGlyphQuad& glyph : layout.quads) {
        UiQuad quad;
        // Glyph rectangles grow downwards from the box top while the quad's y grows upwards, so
        // the glyph's bottom gives the minimum. With top 50 and scale 2, a glyph from 4 to 24
        // pixels spans y 38 to 48.
        quad.min = {area.x + glyph.rect.x / scale, top - glyph.rect.bottom() / scale};
        quad.max = {area.x + glyph.rect.right() / scale, top - glyph.rect.y / scale};
        quad.uvTopLeft = {glyph.uv.x, glyph.uv.y};
        quad.uvBottomRight = {glyph.uv.z, glyph.uv.w};
        quad.color = glyph.color * glm::vec4(1.0f, 1.0f, 1.0f, color.a);
        quad.texture.kind = UiTextureKey::Kind::GlyphPage;
        quad.texture.page = glyph.atlasPage;
        quads.push_back(quad);
    }
}

} // namespace Engine
