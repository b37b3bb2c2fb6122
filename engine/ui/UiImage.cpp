/*
 * Emits a single quad covering the rectangle, textured when the sprite has pixels.
 */
#include "engine/ui/UiImage.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

void UiImage::AddQuads(std::vector<UiQuad>& quads, float) {
    const RectTransform* rect = rectTransform();
    if (!rect) return;
    const UiRect area = rect->rect();
    UiQuad quad;
    quad.min = area.min();
    quad.max = area.max();
    quad.color = color;
    quad.cornerRadius = cornerRadius;
    // Without a sprite, or with one whose decoding failed, the texture key stays White and a plain
    // coloured rectangle is drawn.
    if (const Sprite* picture = sprite.Get(); picture && !picture->pixels().empty()) {
        quad.texture.kind = UiTextureKey::Kind::Sprite;
        quad.texture.sprite = picture;
    }
    quads.push_back(quad);
}

} // namespace Engine
