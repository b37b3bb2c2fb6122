/*
 * Draws the scene's mesh batches into an offscreen target, runs the overlay passes on top and
 * presents the result. RenderFrame drives it: cells are culled against the camera, the cells that
 * may throw shadow into the view are drawn into the shadow map, and the visible cells are then
 * drawn lit with that map. The GL objects and per-frame lists live in one RendererState, which
 * exists only between a successful Initialise and Shutdown. Overlay passes are kept in a separate
 * list with its own lifetime. ReadPixels and SaveScreenshot need a frame to have been drawn first.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawBatches.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/MeshShaders.h"
#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cstdio>
#include "engine/platform/GlContext.h"
#include "engine/render/GlApi.h"
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

namespace {

constexpr int kMultisamples = 4;
// Light that reaches faces when the scene has no directional light.
constexpr glm::vec3 kAmbientWithoutLight{0.8f};
// World units the shadow lookup moves off the surface along its normal, per world unit
// of shadow area radius (keeps acne away whatever the area's size).
constexpr float kNormalOffsetPerRadius = 0.004f;

// Uniform locations of the two programs, looked up once when they are built.
struct LitUniforms {
    // -1 makes glUniform* ignore the call, so a uniform the shader does not use needs no check
    // where it is set.
    GLint viewProjection = -1, lightViewProjection = -1, lightDirection = -1, lightColor = -1,
          ambientColor = -1, shadowStrength = -1, shadowNormalOffset = -1, shadowTexelSize = -1, shadowMap = -1;
    LitUniforms() = default;
    explicit LitUniforms(const GlProgram& program)
        : viewProjection(program.Uniform("uViewProjection")),
          lightViewProjection(program.Uniform("uLightViewProjection")),
          lightDirection(program.Uniform("uLightDirection")), lightColor(program.Uniform("uLightColor")),
          ambientColor(program.Uniform("uAmbientColor")), shadowStrength(program.Uniform("uShadowStrength")),
          shadowNormalOffset(program.Uniform("uShadowNormalOffset")),
          shadowTexelSize(program.Uniform("uShadowTexelSize")), shadowMap(program.Uniform("uShadowMap")) {}
};

// Everything tied to the GL context. Destroying it makes GL calls, so the context must still be
// current at that point.
struct RendererState {
    Platform* platform = nullptr;
    GlProgram litProgram;
    GlProgram shadowProgram;
    LitUniforms lit;
    GLint shadowLightViewProjection = -1;
    ShadowMap shadowMap;
    bool shadowsAvailable = false;
    FrameTarget frameTarget;
    GpuMeshCache meshCache;
    std::vector<GpuInstances> batchInstances; // by batch index
    // Slots start at 0, so a batch's instances are first sent when its version is something other
    // than 0.
    std::vector<uint32_t> uploadedVersions;   // by batch index
    // This frame's cells: seen by the camera, and casting shadow onto those.
    std::vector<uint32_t> visibleCells;
    std::vector<uint32_t> casterCells;
    RenderStats stats;
    bool frameDrawn = false;
    bool warnedNoCamera = false;
    bool reportedGlError = false;

    ~RendererState() {
        // GpuInstances does not free itself on destruction. This body runs before the members are
        // destroyed, so the vertex arrays go before the mesh buffers they draw from.
        for (GpuInstances& instances : batchInstances) instances.Free();
    }
};

std::unique_ptr<RendererState>& State() {
    // The holder itself is never deleted, so no GL call is made by static destruction at process
    // exit. The GL objects are freed only through Shutdown.
    static auto* state = new std::unique_ptr<RendererState>();
    return *state;
}

// Kept apart from the GL state: passes may be added before Initialise and outlive Shutdown.
// A pass removed while the passes run is blanked and erased once they are done.
struct OverlayPasses {
    // Id and callable, run in the order they were added. An empty callable marks a removed pass.
    std::vector<std::pair<int, Renderer::OverlayPass>> passes;
    int nextId = 1;
    bool running = false;
};

OverlayPasses& Overlays() {
    static auto* overlays = new OverlayPasses();
    return *overlays;
}

Bounds Union(const Bounds& a, const Bounds& b) {
    return Bounds{glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// The box and the shadow it throws along the light down to floorY.
Bounds SweptAlongLight(const Bounds& box, const glm::vec3& lightDirection, float floorY) {
    // The direction's y must be negative, which PickCasterCells checks before calling. For
    // direction (0.6, -0.8, 0), a box top at 4 and a floor at 0, the drop is 4, the light travels
    // 4 / 0.8 = 5 units and reach is (3, -4, 0). The whole box is shifted by that, so the result
    // is on the generous side.
    const float drop = std::max(0.0f, box.max.y - floorY);
    const glm::vec3 reach = lightDirection * (drop / -lightDirection.y);
    return Union(box, Bounds{box.min + reach, box.max + reach});
}

// What the camera sees this frame: the cells in its view and their bounds together.
struct CameraView {
    Frustum frustum;
    // Empty when no cell is in view; DrawShadowPass then gives up before anything reads it.
    std::optional<Bounds> seen;
    uint32_t layers = 0xFFFFFFFFu; // the camera's culling mask
};

// Besides returning the view, this fills visibleCells, which DrawColorPass draws from, so it has
// to run each frame with a camera even when there are no shadows. Layers are not looked at here;
// BatchFilter sorts those out batch by batch.
CameraView CullCells(RendererState& state, const DrawBatches& batches, const Camera& camera) {
    CameraView view{Frustum(camera.ViewProjectionMatrix()), std::nullopt, camera.cullingMask};
    state.visibleCells.clear();
    const std::vector<DrawCell>& cells = batches.cells();
    for (uint32_t cell = 0; cell < cells.size(); ++cell) {
        if (!cells[cell].hasBounds || !view.frustum.MayContain(cells[cell].bounds)) continue;
        state.visibleCells.push_back(cell);
        view.seen = view.seen ? Union(*view.seen, cells[cell].bounds) : cells[cell].bounds;
    }
    return view;
}

// How far the box reaches from center towards the light (against lightDirection).
float ReachTowardsLight(const Bounds& box, const glm::vec3& center, const glm::vec3& lightDirection) {
    // The corner furthest against the light, chosen axis by axis. For light straight down, a
    // center at y = 0 and a box top at y = 5, the dot product gives 5. A box lying wholly beyond
    // the center gives a negative reach.
    const glm::vec3 corner(lightDirection.x < 0.0f ? box.max.x : box.min.x,
                           lightDirection.y < 0.0f ? box.max.y : box.min.y,
                           lightDirection.z < 0.0f ? box.max.z : box.min.z);
    return glm::dot(center - corner, lightDirection);
}

// Picks the cells whose casters may darken what the camera sees: those whose shadow, thrown
// down to the lowest seen point, passes through the view. Returns how far they reach from
// center towards the light.
float PickCasterCells(RendererState& state, const DrawBatches& batches, const CameraView& view,
                      const glm::vec3& center, const glm::vec3& lightDirection) {
    state.casterCells.clear();
    const std::vector<DrawCell>& cells = batches.cells();
    // The sweep divides by the direction's y, so light that is level, nearly level or from below
    // skips the test, and every cell with bounds counts as a caster.
    const bool fromAbove = lightDirection.y < -1e-3f;
    // Starting from 0 keeps boxes beyond the center from making the reach negative.
    float towardsLight = 0.0f;
    for (uint32_t cell = 0; cell < cells.size(); ++cell) {
        if (!cells[cell].hasBounds) continue;
        const Bounds& box = cells[cell].bounds;
        if (fromAbove && !view.frustum.MayContain(SweptAlongLight(box, lightDirection, view.seen->min.y))) continue;
        state.casterCells.push_back(cell);
        towardsLight = std::max(towardsLight, ReachTowardsLight(box, center, lightDirection));
    }
    return towardsLight;
}

// The batch's instances on the GPU, sent again only when they changed.
const GpuInstances& PrepareBatch(RendererState& state, const DrawBatches& batches, uint32_t index,
                                 const GpuMesh& mesh) {
    // Grows to the full batch count at once, not just to this index. Growing moves the elements,
    // so a reference returned earlier must not be kept across calls; DrawCells uses each one
    // straight away.
    if (state.batchInstances.size() <= index) {
        state.batchInstances.resize(batches.batches().size());
        state.uploadedVersions.resize(batches.batches().size(), 0);
    }
    GpuInstances& gpu = state.batchInstances[index];
    gpu.Ensure(mesh);
    const DrawBatch& batch = batches.batches()[index];
    // Both passes share this record: a batch sent for the shadow pass is not sent again for the
    // colour pass while its version stands.
    if (state.uploadedVersions[index] != batch.version) {
        gpu.Upload(batch.instances);
        state.uploadedVersions[index] = batch.version;
        ++state.stats.instanceUploads;
    }
    return gpu;
}

// The batches a pass draws: those on the camera's layers, and for the shadow map only casters.
struct BatchFilter {
    uint32_t layers = 0xFFFFFFFFu;
    bool castersOnly = false;
    bool Admits(const DrawBatch& batch) const {
        // The shift binds tighter than &, so this tests bit number layer of the mask: with layers
        // 0b101, layer 2 passes and layer 1 does not. A layer must be below 32 for the shift to be
        // defined.
        return !batch.instances.empty() && (layers >> batch.layer & 1u) != 0 &&
               (!castersOnly || batch.castsShadows);
    }
};

// Draws every batch of the cells that the filter admits; the count of draws and triangles
// goes into the stats.
void DrawCells(RendererState& state, const DrawBatches& batches, const std::vector<uint32_t>& cells,
               BatchFilter filter, int& drawCalls, int64_t& triangles, int* instances) {
    for (uint32_t cell : cells)
        for (uint32_t index : batches.cells()[cell].batches) {
            const DrawBatch& batch = batches.batches()[index];
            if (!filter.Admits(batch)) continue;
            const GpuMesh& mesh = state.meshCache.Prepare(batch.mesh);
            const GpuInstances& gpu = PrepareBatch(state, batches, index, mesh);
            const auto count = static_cast<GLsizei>(batch.instances.size());
            glBindVertexArray(gpu.vertexArray);
            // With an index buffer bound through the vertex array, nullptr means offset 0 into it,
            // not a missing array.
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
            ++drawCalls;
            // Widened to 64 bits before multiplying: 36 indices drawn for 10 instances count as
            // 120 triangles.
            triangles += static_cast<int64_t>(mesh.indexCount / 3) * count;
            if (instances) *instances += count;
        }
}

// The defaults stand for a frame without shadows: SetLightUniforms then sends a shadow strength of
// 0.
struct ShadowSetup {
    bool enabled = false;
    glm::mat4 lightViewProjection{1.0f};
    float normalOffset = 0.0f;
};

ShadowSetup DrawShadowPass(RendererState& state, const DrawBatches& batches, const DirectionalLight* light,
                           const CameraView& view) {
    ShadowSetup setup;
    // Leaving here skips the shadow map altogether. The check on view.seen also guards the reads
    // of it below and in PickCasterCells.
    if (!light || !light->castsShadows || light->shadowStrength <= 0.0f || !state.shadowsAvailable ||
        !batches.HasCasters() || !view.seen)
        return setup;
    const Bounds& seen = *view.seen;
    const glm::vec3 direction = glm::normalize(light->direction());
    glm::vec3 center = light->shadowAreaCenter;
    float radius = light->shadowAreaRadius;
    if (light->shadowFitsScene) { // the part of the board in view
        center = seen.center();
        // Half the diagonal, the radius of the sphere around the seen box, so it covers the box
        // from whatever side the light comes. A size of (6, 2, 3) has a diagonal of 7 and gives a
        // radius of 3.5, hence a normal offset of 0.014.
        radius = glm::length(seen.size()) * 0.5f;
    }
    // Has to come before the fit: casters outside the seen area but nearer the light must still
    // fall within the light's depth range, and this is how far they reach.
    const float towardsLight = PickCasterCells(state, batches, view, center, direction);
    setup.enabled = true;
    setup.lightViewProjection = ShadowMap::FitLightViewProjection(direction, center, radius, towardsLight);
    setup.normalOffset = radius * kNormalOffsetPerRadius;

    state.shadowMap.BeginCasterPass();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE); // both sides cast, so open meshes shadow too
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so that lit
    // faces do not shadow themselves.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(state.shadowProgram.id());
    glUniformMatrix4fv(state.shadowLightViewProjection, 1, GL_FALSE, glm::value_ptr(setup.lightViewProjection));
    // Uses the camera's culling mask as well, so an object on a layer the camera does not show
    // casts no shadow either.
    DrawCells(state, batches, state.casterCells, BatchFilter{view.layers, true}, state.stats.shadowDrawCalls,
              state.stats.shadowTriangles, nullptr);
    // The colour pass does not set this switch itself; left on, it would shift the depths of the
    // lit meshes too.
    glDisable(GL_POLYGON_OFFSET_FILL);
    return setup;
}

// glUniform* writes to the program in use, so the lit program must be bound before this is called.
void SetLightUniforms(const LitUniforms& uniforms, const DirectionalLight* light, const ShadowSetup& shadow,
                      float shadowTexelSize) {
    // Without a light the direction is only a valid unit vector to send: the light colour is zero,
    // so the ambient term alone lights the faces.
    const glm::vec3 direction = light ? glm::normalize(light->direction()) : glm::vec3(0.0f, -1.0f, 0.0f);
    const glm::vec3 color = light ? light->color * light->intensity : glm::vec3(0.0f);
    const glm::vec3 ambient = light ? light->ambientColor : kAmbientWithoutLight;
    glUniform3fv(uniforms.lightDirection, 1, glm::value_ptr(direction));
    glUniform3fv(uniforms.lightColor, 1, glm::value_ptr(color));
    glUniform3fv(uniforms.ambientColor, 1, glm::value_ptr(ambient));
    glUniformMatrix4fv(uniforms.lightViewProjection, 1, GL_FALSE, glm::value_ptr(shadow.lightViewProjection));
    // Shadows are enabled only when there is a light, so the pointer is not followed when it is
    // null.
    glUniform1f(uniforms.shadowStrength, shadow.enabled ? light->shadowStrength : 0.0f);
    glUniform1f(uniforms.shadowNormalOffset, shadow.normalOffset);
    glUniform1f(uniforms.shadowTexelSize, shadowTexelSize);
    // Texture unit 0, the one DrawColorPass binds the shadow map to.
    glUniform1i(uniforms.shadowMap, 0);
}

void DrawColorPass(RendererState& state, const DrawBatches& batches, const Camera* camera,
                   const DirectionalLight* light, const ShadowSetup& shadow) {
    state.frameTarget.BindForDrawing();
    const glm::vec4 clear = camera ? camera->clearColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    // glClear obeys the depth mask. If an overlay pass of the last frame had left it off, the old
    // depths would stay and hide new geometry.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // left-handed world: front faces wind clockwise
    glUseProgram(state.litProgram.id());
    glUniformMatrix4fv(state.lit.viewProjection, 1, GL_FALSE, glm::value_ptr(camera->ViewProjectionMatrix()));
    SetLightUniforms(state.lit, light, shadow, state.shadowMap.texelSize());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state.shadowMap.texture());
    DrawCells(state, batches, state.visibleCells, BatchFilter{camera->cullingMask, false},
              state.stats.drawCalls, state.stats.triangles, &state.stats.instances);
}

// Leaves the GL in the state overlay passes are promised.
void ResetStateForOverlays(RendererState& state) {
    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    state.frameTarget.BindForDrawing();
}

// A pass may add passes (they run from the next frame) or remove any pass.
void RunOverlayPasses(const RendererState& state) {
    const glm::ivec2 size = state.frameTarget.sizePixels();
    OverlayPasses& overlays = Overlays();
    overlays.running = true;
    // Taken before the loop, so passes added during it wait for the next frame. Removed ones are
    // only blanked meanwhile, which keeps the positions of the rest from shifting under the index.
    const size_t runCount = overlays.passes.size();
    for (size_t i = 0; i < runCount; ++i)
        if (overlays.passes[i].second) overlays.passes[i].second(size.x, size.y);
    overlays.running = false;
    std::erase_if(overlays.passes, [](const auto& entry) { return !entry.second; });
}

void ReportGlErrorOnce(RendererState& state) {
    // Read even after an error has been reported, since reading also clears GL's error flag. An
    // error of 1282 is logged as 0x0502.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR || state.reportedGlError) return;
    state.reportedGlError = true;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(error));
    Log::Error(std::string("Renderer: GL error ") + code + " during the frame (reported once)");
}

} // namespace

bool Renderer::Initialise(Platform& platform) {
    // Any earlier state goes first, so a failure further down leaves the renderer off even if it
    // was running before.
    Shutdown();
    if (!platform.HasGraphics()) {
        Log::Warning("Renderer: the platform has no GL context; nothing will be drawn");
        return false;
    }
    if (std::string whyNot; !CurrentGlContextIsGles3(whyNot)) {
        Log::Error("Renderer: needs OpenGL ES 3.0, " + whyNot);
        return false;
    }
    auto state = std::make_unique<RendererState>();
    state->platform = &platform;
    if (!state->litProgram.Build("lit mesh", kLitVertexShader, kLitFragmentShader) ||
        !state->shadowProgram.Build("shadow caster", kShadowVertexShader, kShadowFragmentShader)) {
        Log::Error("Renderer: shaders did not build; nothing will be drawn");
        return false;
    }
    // Locations exist only once a program is linked, so they are looked up after both builds.
    state->lit = LitUniforms(state->litProgram);
    state->shadowLightViewProjection = state->shadowProgram.Uniform("uLightViewProjection");
    state->shadowsAvailable = state->shadowMap.Create();
    if (!state->shadowsAvailable) Log::Warning("Renderer: drawing without shadows");
    // Published only when complete: the early returns above drop the half-built state and IsReady
    // stays false. A failed shadow map is no reason to stop, as DrawShadowPass checks
    // shadowsAvailable.
    State() = std::move(state);
    return true;
}

void Renderer::Shutdown() {
    State().reset();
}

bool Renderer::IsReady() {
    return State() != nullptr;
}

void Renderer::RenderFrame() {
    RendererState* state = State().get();
    if (!state) return;
    const glm::ivec2 size = state->platform->DrawableSizePixels();
    Screen::SetSizePixels(size);
    // When the target cannot be made the frame is skipped whole: overlay passes do not run, and
    // lastFrameStats keeps the figures of the frame before.
    if (!state->frameTarget.Ensure(size, kMultisamples)) return;
    state->stats = RenderStats{};
    state->meshCache.Collect();
    DrawBatches& batches = DrawBatches::Scene();
    batches.SyncMoved();

    Camera* camera = Camera::main();
    if (!camera && !state->warnedNoCamera) {
        Log::Warning("Renderer: no enabled camera; the frame is cleared only");
        state->warnedNoCamera = true;
    }
    const DirectionalLight* light = DirectionalLight::main();
    const ShadowSetup shadow =
        camera ? DrawShadowPass(*state, batches, light, CullCells(*state, batches, *camera)) : ShadowSetup{};
    DrawColorPass(*state, batches, camera, light, shadow);
    ResetStateForOverlays(*state);
    RunOverlayPasses(*state);

    // Comes after the overlay passes so that what they draw is part of the resolved picture, both
    // on screen and in ReadPixels.
    state->frameTarget.Resolve();
    if (!state->platform->IsHeadless()) state->frameTarget.PresentToDefaultFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state->frameDrawn = true;
    ReportGlErrorOnce(*state);
}

int Renderer::AddOverlayPass(OverlayPass pass) {
    OverlayPasses& overlays = Overlays();
    // Ids count up from 1 and are not handed out twice, so an outdated id, or 0, removes nothing.
    const int passId = overlays.nextId++;
    overlays.passes.emplace_back(passId, std::move(pass));
    return passId;
}

void Renderer::RemoveOverlayPass(int passId) {
    OverlayPasses& overlays = Overlays();
    for (auto& [id, pass] : overlays.passes)
        if (id == passId) pass = nullptr; // a running pass is freed once the passes are done
    // During a run the erasing is left to the end of RunOverlayPasses, which is looping over this
    // list by index.
    if (!overlays.running) std::erase_if(overlays.passes, [](const auto& entry) { return !entry.second; });
}

// The reference points into the renderer's state: it changes with the next frame and must not be
// kept past Shutdown or another Initialise.
const RenderStats& Renderer::lastFrameStats() {
    static const RenderStats kNothingDrawn;
    return State() ? State()->stats : kNothingDrawn;
}

Image Renderer::ReadPixels() {
    RendererState* state = State().get();
    if (!state || !state->frameDrawn) {
        Log::Error("Renderer::ReadPixels: no frame has been drawn");
        return {};
    }
    const glm::ivec2 size = state->frameTarget.sizePixels();
    Image image{size.x, size.y,
                std::vector<uint8_t>(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4)};
    std::vector<uint8_t> bottomFirst(image.rgba.size());
    state->frameTarget.BindForReading();
    // Rows must be packed tightly to fit the buffer. An alignment of 8 left set elsewhere would
    // pad a row of 3 pixels from 12 to 16 bytes and write past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const size_t rowBytes = static_cast<size_t>(size.x) * 4;
    // GL returns the bottom row first while Image keeps the top row first. With a height of 3,
    // rows 0, 1 and 2 are copied from rows 2, 1 and 0.
    for (int row = 0; row < size.y; ++row)
        std::copy_n(bottomFirst.begin() +
                        static_cast<std::ptrdiff_t>(static_cast<size_t>(size.y - 1 - row) * rowBytes),
                    rowBytes,
                    image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * rowBytes));
    return image;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path) {
    const Image image = ReadPixels();
    if (image.empty()) {
        Log::Error("Screenshot " + path.string() + " not written: nothing has been drawn");
        return false;
    }
    return image.SavePng(path);
}

} // namespace Engine
