#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class Material;
class Sprite;

// What a quad samples: nothing (plain colour), a sprite, or a glyph atlas page whose red
// channel is coverage.
struct UiTextureKey {
    enum class Kind : uint8_t { White, Sprite, GlyphPage };
    Kind kind = Kind::White;
    const Sprite* sprite = nullptr;
    int page = 0;
    bool operator==(const UiTextureKey&) const = default;
};

// One corner of a quad as the UI shaders read it.
struct UiVertex {
    glm::vec3 position{0.0f}; // canvas world space
    glm::vec2 uv{0.0f};       // v = 0 at the texture's top row
    glm::vec4 color{1.0f};
    glm::vec2 local{0.0f};    // from the quad's centre, canvas units (rounded corners)
    glm::vec2 halfSize{0.0f}; // of the quad, canvas units
    float cornerRadius = 0.0f;
    float coverage = 0.0f; // 1: alpha comes from the texture's red channel (glyphs)
};

// A quad in a graphic's own rectangle space.
struct UiQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvTopLeft{0.0f}, uvBottomRight{1.0f};
    glm::vec4 color{1.0f};
    float cornerRadius = 0.0f;
    UiTextureKey texture;
};

// A run of consecutive quads drawn with one call: same canvas, texture and material.
struct UiBatch {
    int canvas = 0;
    UiTextureKey texture;
    const Material* material = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Quads of every canvas in draw order, merged into batches while the state allows it.
class UiDrawList {
public:
    void Clear();
    // Quads added after this belong to canvas index canvas (the caller's numbering).
    void SetCanvas(int canvas) { canvas_ = canvas; }
    void AddQuad(const glm::mat4& localToWorld, const UiQuad& quad, const Material* material);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    size_t quadCount() const { return vertices_.size() / 4; }

private:
    int canvas_ = 0;
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiBatch> batches_;
};

} // namespace Engine
