/*
 * Draws the UI over what the current framebuffer holds, from the quads and batches that
 * BuildUiFrame collects on the CPU. DrawOverlay makes sure the GL objects exist for the current
 * context, builds the frame, uploads changed glyph pages and the frame's vertices, and issues one
 * draw call per batch of a visible canvas. Sprite textures and the programs beyond the default one
 * are made for the first batch that needs them, and kept in a state tied to one context. Glyph
 * pages must go up after the frame is built and before the batches that sample them.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/GlContext.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlProgram.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Material.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiFrameBuilder.h"
#include "engine/ui/UiShaderSources.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace {

// The values index UiGlState::programs and the two tables in UiProgram::Build, so their order must
// match; kProgramCount stays last.
enum ProgramIndex { kDefaultProgram, kRoundedProgram, kMaskHoleProgram, kProgramCount };

// The material parameters a UI shader may read; a parameter a material does not set reads
// as zero.
constexpr const char* kFloatParameters[] = {"_CornerRadius", "_BorderWidth", "_Slider",
                                            "_SliderX",      "_SliderY",     "_Softness"};
constexpr const char* kVectorParameters[] = {"_BorderColor", "_Center"};
constexpr size_t kFloatParameterCount = std::size(kFloatParameters);
constexpr size_t kVectorParameterCount = std::size(kVectorParameters);

// A built-in UI program, built the first time a batch needs it, with its uniform locations
// looked up once.
struct UiProgram {
    GlProgram program;
    bool tried = false;
    GLint texture = -1, viewProjection = -1, worldToCanvas = -1;
    GLint floats[kFloatParameterCount] = {};
    GLint vectors[kVectorParameterCount] = {};

    bool Build(ProgramIndex index) {
        static constexpr const char* kDefines[kProgramCount] = {"", "#define UI_ROUNDED\n", "#define UI_MASK_HOLE\n"};
        static constexpr const char* kNames[kProgramCount] = {"UI default", "UI rounded", "UI mask hole"};
        // Set before the attempt, so a program that fails to build is not built again and its
        // error is logged once.
        tried = true;
        // GLSL wants #version on the first line, so the define that picks the variant goes between
        // it and the shared body.
        const std::string fragment =
            std::string("#version 300 es\n") + kDefines[index] + UiShaderSources::kFragmentBody;
        if (!program.Build(kNames[index], UiShaderSources::kVertex, fragment.c_str())) return false;
        texture = program.Uniform("u_texture");
        viewProjection = program.Uniform("u_viewProjection");
        worldToCanvas = program.Uniform("u_worldToCanvas");
        for (size_t i = 0; i < kFloatParameterCount; ++i) floats[i] = program.Uniform(kFloatParameters[i]);
        for (size_t i = 0; i < kVectorParameterCount; ++i) vectors[i] = program.Uniform(kVectorParameters[i]);
        return true;
    }
};

// texture stays 0 while the sprite has no pixels to upload; the Ref tells ForgetDeadSprites when
// the sprite is gone.
struct SpriteTexture {
    Ref<Sprite> sprite;
    GLuint texture = 0;
};

struct PageTexture {
    GLuint texture = 0;
    uint64_t version = 0;
};

// GL names belong to the context they were made in, so the whole set is tied to one context and
// replaced together. Its destructor calls glDelete functions, which need that same context
// current.
struct UiGlState {
    const void* context = nullptr;
    UiProgram programs[kProgramCount];
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint whiteTexture = 0;
    std::unordered_map<uint64_t, SpriteTexture> sprites; // by sprite instance id
    std::vector<PageTexture> pages;
    std::set<std::string> unknownShadersReported;
    UiFrame frame;
    // Per canvas of the frame, kept between frames.
    std::vector<glm::mat4> viewProjections;
    std::vector<glm::mat4> worldToCanvas;
    std::vector<char> canvasVisible;

    ~UiGlState() {
        for (auto& [id, entry] : sprites) glDeleteTextures(1, &entry.texture);
        for (auto& page : pages) glDeleteTextures(1, &page.texture);
        glDeleteTextures(1, &whiteTexture);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteVertexArrays(1, &vertexArray);
    }
};

std::unique_ptr<UiGlState>& State() {
    static auto* state = new std::unique_ptr<UiGlState>();
    return *state;
}

// States made in a context that is no longer current: their names mean nothing in the
// new one, so they are kept (never deleted) rather than freed into the wrong context.
std::vector<std::unique_ptr<UiGlState>>& Retired() {
    static auto* retired = new std::vector<std::unique_ptr<UiGlState>>();
    return *retired;
}

int& DrawCalls() {
    static int drawCalls = 0;
    return drawCalls;
}

// Acts on the texture bound now. Only a texture with all its mip levels may ask for mipmaps: with
// the mipmap filter, GL treats one that lacks levels as incomplete.
void SetTextureSampling(bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void MakeBuffers(UiGlState& state) {
    glGenVertexArrays(1, &state.vertexArray);
    glGenBuffers(1, &state.vertexBuffer);
    glGenBuffers(1, &state.indexBuffer);
    glBindVertexArray(state.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, state.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    auto attribute = [stride](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    // Locations must agree with the vertex shader's inputs. offsetof follows a field that moves
    // within UiVertex, but cornerRadius and coverage must stay adjacent, as one attribute reads
    // both.
    attribute(0, 3, offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiVertex, uv));
    attribute(2, 4, offsetof(UiVertex, color));
    attribute(3, 2, offsetof(UiVertex, local));
    attribute(4, 2, offsetof(UiVertex, halfSize));
    attribute(5, 2, offsetof(UiVertex, cornerRadius)); // corner radius and coverage side by side
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &state.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, state.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SetTextureSampling(false);
}

UiGlState* EnsureState() {
    const void* context = CurrentGlContext();
    auto& state = State();
    // Moving the pointer out leaves state null, so a new set is built below for the current
    // context; with no context, nothing is drawn.
    if (state && state->context != context) Retired().push_back(std::move(state));
    if (state) return state.get();
    if (!context) return nullptr;
    auto made = std::make_unique<UiGlState>();
    made->context = context;
    // The other programs wait for the first batch that needs them.
    if (!made->programs[kDefaultProgram].Build(kDefaultProgram)) {
        Log::Error("UI: shaders did not build; the UI will not be drawn");
        Retired().push_back(std::move(made)); // keep it, so it is not retried every frame
        return nullptr;
    }
    MakeBuffers(*made);
    state = std::move(made);
    return state.get();
}

// A sprite's first draw uploads it and later ones return the stored name. Asking for the pixels
// waits if they are still decoding, so that first draw can hold up the frame.
GLuint SpriteTextureOf(UiGlState& state, const Sprite& sprite) {
    auto& entry = state.sprites[sprite.GetInstanceId()];
    if (entry.texture) return entry.texture;
    entry.sprite = Ref<Sprite>(const_cast<Sprite*>(&sprite));
    const Image& pixels = sprite.pixels();
    if (pixels.empty()) return state.whiteTexture; // its file broke; said once, when decoded
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The mipmaps are made here rather than by glGenerateMipmap: a software driver builds a
    // shader for that on first use, which held up the first frame by tens of milliseconds.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.widthPixels, pixels.heightPixels, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.rgba.data());
    Image level;
    GLint index = 0;
    // Runs until a level is 1x1, because the mipmap filter needs every level down to there: an 8x4
    // picture is followed by 4x2, 2x1 and 1x1. From the second turn on, above points at level, so
    // each level is halved from the one before.
    for (const Image* above = &pixels; above->widthPixels > 1 || above->heightPixels > 1; above = &level) {
        level = above->HalfSize();
        glTexImage2D(GL_TEXTURE_2D, ++index, GL_RGBA8, level.widthPixels, level.heightPixels, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.rgba.data());
    }
    SetTextureSampling(true);
    return entry.texture;
}

void ForgetDeadSprites(UiGlState& state) {
    for (auto it = state.sprites.begin(); it != state.sprites.end();) {
        if (it->second.sprite) {
            ++it;
            continue;
        }
        // A sprite whose pixels were empty has texture 0 here, which glDeleteTextures ignores.
        glDeleteTextures(1, &it->second.texture);
        it = state.sprites.erase(it);
    }
}

// Uploads every atlas page that changed since it was last uploaded.
void UploadGlyphPages(UiGlState& state) {
    GlyphAtlas& atlas = UiFonts::Atlas();
    const auto& pages = atlas.pages();
    if (state.pages.size() < pages.size()) state.pages.resize(pages.size());
    // Pages hold one byte per texel, and GL's default 4-byte row alignment would misread rows
    // whose width is no multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < pages.size(); ++i) {
        const AtlasPage& page = pages[i];
        PageTexture& texture = state.pages[i];
        if (texture.texture && texture.version == page.version) continue;
        const bool fresh = texture.texture == 0;
        if (fresh) glGenTextures(1, &texture.texture);
        glBindTexture(GL_TEXTURE_2D, texture.texture);
        // A new texture has no contents, so it takes the whole page, as does one whose version
        // moved on with no dirty rectangle recorded. Otherwise only the rectangle goes up.
        if (fresh || !page.dirty) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, page.sizePixels, page.sizePixels, 0, GL_RED, GL_UNSIGNED_BYTE,
                         page.pixels.data());
            SetTextureSampling(false);
        } else {
            const AtlasDirtyRect& dirty = page.dirtyRect;
            // The pointer passed is the page's start, so GL is told the full row length and where
            // the rectangle begins. For a page 1024 wide and a rectangle at x 10, y 3, reading
            // starts at byte 3 * 1024 + 10 = 3082.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, page.sizePixels);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, dirty.x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, dirty.y);
            glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x, dirty.y, dirty.width, dirty.height, GL_RED, GL_UNSIGNED_BYTE,
                            page.pixels.data());
            // Unpack settings belong to the context; left set, they would skew later uploads, such
            // as a sprite's.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        }
        texture.version = page.version;
        atlas.ClearDirty(static_cast<int>(i));
    }
}

GLuint TextureOf(UiGlState& state, const UiTextureKey& key) {
    switch (key.kind) {
    case UiTextureKey::Kind::Sprite: return key.sprite ? SpriteTextureOf(state, *key.sprite) : state.whiteTexture;
    case UiTextureKey::Kind::GlyphPage:
        return key.page >= 0 && static_cast<size_t>(key.page) < state.pages.size() ? state.pages[key.page].texture
                                                                                   : state.whiteTexture;
    case UiTextureKey::Kind::White: break;
    }
    return state.whiteTexture;
}

ProgramIndex ProgramIndexFor(UiGlState& state, const Material* material) {
    if (!material || material->shader == UiShaders::kDefault) return kDefaultProgram;
    if (material->shader == UiShaders::kRounded) return kRoundedProgram;
    if (material->shader == UiShaders::kMaskHole) return kMaskHoleProgram;
    if (state.unknownShadersReported.insert(material->shader).second)
        Log::Warning("UI: no shader named \"" + material->shader + "\"; drawing with " + std::string(UiShaders::kDefault));
    return kDefaultProgram;
}

// The material's program, built now if this is its first batch; the default program when
// it does not build (said once).
const UiProgram& ProgramFor(UiGlState& state, const Material* material) {
    const ProgramIndex index = ProgramIndexFor(state, material);
    UiProgram& program = state.programs[index];
    if (!program.tried && !program.Build(index))
        Log::Error("UI: shader " + std::string(material->shader) + " did not build; drawing with " +
                   std::string(UiShaders::kDefault));
    // EnsureState hands out no state without a working default program, so this fallback can be
    // drawn with.
    return program.program.IsValid() ? program : state.programs[kDefaultProgram];
}

template <size_t N> int ParameterIndex(const char* const (&names)[N], const std::string& name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    return -1;
}

// Parameters a material leaves unset read as zero, whatever the batch before set; the
// shaders read no others.
void SetMaterialUniforms(const UiProgram& program, const Material& material) {
    float floats[kFloatParameterCount] = {};
    glm::vec4 vectors[kVectorParameterCount] = {};
    for (const auto& [name, value] : material.floats)
        if (const int i = ParameterIndex(kFloatParameters, name); i >= 0) floats[i] = value;
    for (const auto& [name, value] : material.vectors)
        if (const int i = ParameterIndex(kVectorParameters, name); i >= 0) vectors[i] = value;
    for (size_t i = 0; i < kFloatParameterCount; ++i) glUniform1f(program.floats[i], floats[i]);
    for (size_t i = 0; i < kVectorParameterCount; ++i) glUniform4fv(program.vectors[i], 1, glm::value_ptr(vectors[i]));
}

} // namespace

void UiRenderer::DrawOverlay(int widthPixels, int heightPixels) {
    // Reset before the early returns, so lastDrawCalls reads 0 after a frame that drew nothing.
    DrawCalls() = 0;
    UiGlState* state = EnsureState();
    if (!state) return;
    UiFrame& frame = state->frame;
    BuildUiFrame(frame);
    const UiDrawList& list = frame.drawList;
    if (list.batches().empty()) return;

    ForgetDeadSprites(*state);
    UploadGlyphPages(*state);
    glBindVertexArray(state->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, state->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    // Needs no bind of its own, because the vertex array bound above carries the index buffer
    // binding. GL_ARRAY_BUFFER is not part of that state, so it is bound by hand.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a quad of alpha 0.5 over
    // alpha 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    const glm::ivec2 frameSize(widthPixels, heightPixels);
    const size_t canvasCount = frame.canvases.size();
    state->viewProjections.resize(canvasCount);
    state->worldToCanvas.resize(canvasCount);
    state->canvasVisible.resize(canvasCount);
    for (size_t i = 0; i < canvasCount; ++i) {
        const bool visible = frame.canvases[i]->ViewProjection(frameSize, state->viewProjections[i]);
        state->canvasVisible[i] = static_cast<char>(visible);
        state->worldToCanvas[i] = frame.canvases[i]->transform()->worldToLocalMatrix();
    }

    const UiProgram* bound = nullptr;
    for (const UiBatch& batch : list.batches()) {
        if (!state->canvasVisible[batch.canvas]) continue;
        const UiProgram& program = ProgramFor(*state, batch.material);
        // The sampler's unit is stored in the program, so it is set only on a switch. The matrices
        // depend on the canvas, which can change while the program stays, so they are sent for
        // each batch.
        if (&program != bound) {
            glUseProgram(program.program.id());
            glUniform1i(program.texture, 0);
            bound = &program;
        }
        glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(state->viewProjections[batch.canvas]));
        glUniformMatrix4fv(program.worldToCanvas, 1, GL_FALSE, glm::value_ptr(state->worldToCanvas[batch.canvas]));
        if (batch.material) SetMaterialUniforms(program, *batch.material);
        // TextureOf runs before this bind and may bind a texture of its own while uploading; the
        // batch's texture ends up bound either way.
        glBindTexture(GL_TEXTURE_2D, TextureOf(*state, batch.texture));
        // firstIndex counts indices, but GL wants a byte offset into the index buffer: a batch
        // starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
        ++DrawCalls();
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

int UiRenderer::lastDrawCalls() { return DrawCalls(); }

// Runs the state's destructor, so the context it was made in must be current. Retired states are
// left alone, and the next DrawOverlay builds everything anew.
void UiRenderer::Release() { State().reset(); }

} // namespace Engine
