/*
 * Expands quads into four world-space vertices and six indices each, and groups neighbours that
 * share canvas, texture and material into batches.
 */
#include "engine/ui/UiDrawList.h"

namespace Engine {

void UiDrawList::Clear() {
    canvas_ = 0;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void UiDrawList::AddQuad(const glm::mat4& localToWorld, const UiQuad& quad, const Material* material) {
    // Empty, inverted and fully transparent quads add nothing, so they do not split a batch
    // either.
    if (quad.max.x <= quad.min.x || quad.max.y <= quad.min.y || quad.color.a <= 0.0f) return;
    const glm::vec2 center = (quad.min + quad.max) * 0.5f;
    const glm::vec2 halfSize = (quad.max - quad.min) * 0.5f;
    const float coverage = quad.texture.kind == UiTextureKey::Kind::GlyphPage ? 1.0f : 0.0f;
    // Read before the corners are pushed: the second quad has base 4 and gets indices 4, 5, 6, 4,
    // 6, 7.
    const auto base = static_cast<uint32_t>(vertices_.size());
    // Bottom-left, top-left, top-right, bottom-right.
    const glm::vec2 corners[4] = {quad.min, {quad.min.x, quad.max.y}, quad.max, {quad.max.x, quad.min.y}};
    // The quad's top (max y) takes the smaller texture row, because v runs downwards from the top
    // row.
    const glm::vec2 uvs[4] = {{quad.uvTopLeft.x, quad.uvBottomRight.y},
                              quad.uvTopLeft,
                              {quad.uvBottomRight.x, quad.uvTopLeft.y},
                              quad.uvBottomRight};
    for (int i = 0; i < 4; ++i) {
        UiVertex vertex;
        vertex.position = glm::vec3(localToWorld * glm::vec4(corners[i], 0.0f, 1.0f));
        vertex.uv = uvs[i];
        vertex.color = quad.color;
        vertex.local = corners[i] - center;
        vertex.halfSize = halfSize;
        vertex.cornerRadius = quad.cornerRadius;
        vertex.coverage = coverage;
        vertices_.push_back(vertex);
    }
    for (uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + offset);

    // Just the last batch may be extended; joining an earlier one would change the draw order.
    const bool joins = !batches_.empty() && batches_.back().canvas == canvas_ &&
                       batches_.back().texture == quad.texture && batches_.back().material == material;
    // The six indices are already in the list, so the batch starts at size - 6. Its count starts
    // at 0 because the next line adds 6 in both cases.
    if (!joins) batches_.push_back({canvas_, quad.texture, material, static_cast<uint32_t>(indices_.size() - 6), 0});
    batches_.back().indexCount += 6;
}

} // namespace Engine
