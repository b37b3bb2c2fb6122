#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFonts.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

int ScaledSize(int canvasUnits, float pixelsPerUnit) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(canvasUnits) * pixelsPerUnit)));
}

} // namespace

Text::LayoutKey Text::CurrentKey(float pixelsPerUnit) const {
    LayoutKey key;
    key.text = text;
    key.fontFamily = fontFamily;
    key.fontSize = fontSize;
    const RectTransform* rect = rectTransform();
    key.boxPixels = (rect ? rect->rect().size() : glm::vec2(0.0f)) * pixelsPerUnit;
    key.rgb = glm::vec3(color);
    key.alignment = static_cast<int>(horizontalAlignment) * 8 + static_cast<int>(verticalAlignment);
    key.overflow = static_cast<int>(horizontalOverflow) * 8 + static_cast<int>(verticalOverflow);
    key.bestFit = bestFit;
    key.bestFitMinSize = bestFitMinSize;
    key.bestFitMaxSize = bestFitMaxSize;
    key.lineSpacing = lineSpacing;
    key.richText = richText;
    key.pixelsPerUnit = pixelsPerUnit;
    return key;
}

const TextLayout& Text::Layout(float pixelsPerUnit) {
    pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    LayoutKey key = CurrentKey(pixelsPerUnit);
    if (hasLayout_ && key == layoutKey_) return layout_;

    TextSettings settings;
    settings.font = UiFonts::Face(fontFamily);
    settings.boldFont = UiFonts::Face(fontFamily, true);
    settings.fontSizePixels = ScaledSize(fontSize, pixelsPerUnit);
    settings.boxWidthPixels = key.boxPixels.x;
    settings.boxHeightPixels = key.boxPixels.y;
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
    layoutKey_ = std::move(key);
    hasLayout_ = true;
    return layout_;
}

glm::vec2 Text::preferredSize() {
    const float pixelsPerUnit = hasLayout_ ? layoutKey_.pixelsPerUnit : 1.0f;
    const TextLayout& layout = Layout(pixelsPerUnit);
    return glm::vec2(layout.preferredWidth, layout.preferredHeight) / pixelsPerUnit;
}

void Text::AddQuads(std::vector<UiQuad>& quads, float pixelsPerUnit) {
    const RectTransform* rect = rectTransform();
    if (!rect || text.empty()) return;
    const TextLayout& layout = Layout(pixelsPerUnit);
    const float scale = layoutKey_.pixelsPerUnit;
    const UiRect area = rect->rect();
    const float top = area.y + area.height;
    for (const TextGlyphQuad& glyph : layout.quads) {
        UiQuad quad;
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
