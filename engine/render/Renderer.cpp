#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawBatches.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/MeshShaders.h"
#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cstdio>
#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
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

struct RendererState {
    Platform* platform = nullptr;
    GlProgram litProgram;
    GlProgram shadowProgram;
    ShadowMap shadowMap;
    bool shadowsAvailable = false;
    FrameTarget frameTarget;
    GpuMeshCache meshCache;
    DrawBatches batches;
    RenderStats stats;
    bool frameDrawn = false;
    bool warnedNoCamera = false;
    bool reportedGlError = false;
};

std::unique_ptr<RendererState>& State() {
    static auto* state = new std::unique_ptr<RendererState>();
    return *state;
}

// Kept apart from the GL state: passes may be added before Initialise and outlive Shutdown.
struct OverlayPasses {
    std::vector<std::pair<int, Renderer::OverlayPass>> passes;
    int nextId = 1;
};

OverlayPasses& Overlays() {
    static auto* overlays = new OverlayPasses();
    return *overlays;
}

struct ShadowSetup {
    bool enabled = false;
    glm::mat4 lightViewProjection{1.0f};
    float normalOffset = 0.0f;
};

ShadowSetup DrawShadowPass(RendererState& state, const DirectionalLight* light) {
    ShadowSetup setup;
    if (!light || !light->castsShadows || light->shadowStrength <= 0.0f || !state.shadowsAvailable ||
        !state.batches.HasCasters())
        return setup;
    glm::vec3 center = light->shadowAreaCenter;
    float radius = light->shadowAreaRadius;
    if (light->shadowFitsScene) {
        center = state.batches.worldBounds().center();
        radius = glm::length(state.batches.worldBounds().size()) * 0.5f;
    }
    setup.enabled = true;
    setup.lightViewProjection = ShadowMap::FitLightViewProjection(light->direction(), center, radius);
    setup.normalOffset = radius * kNormalOffsetPerRadius;

    state.shadowMap.BeginCasterPass();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE); // both sides cast, so open meshes shadow too
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(state.shadowProgram.id());
    glUniformMatrix4fv(state.shadowProgram.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(setup.lightViewProjection));
    for (const DrawBatch& batch : state.batches.batches()) {
        if (batch.casterCount == 0) continue;
        const GpuMesh& gpu = state.meshCache.Prepare(batch.mesh);
        glBindVertexArray(gpu.vertexArray);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, batch.casterCount);
        ++state.stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return setup;
}

void SetLightUniforms(const GlProgram& program, const DirectionalLight* light, const ShadowSetup& shadow,
                      float shadowTexelSize) {
    const glm::vec3 direction = light ? glm::normalize(light->direction()) : glm::vec3(0.0f, -1.0f, 0.0f);
    const glm::vec3 color = light ? light->color * light->intensity : glm::vec3(0.0f);
    const glm::vec3 ambient = light ? light->ambientColor : kAmbientWithoutLight;
    glUniform3fv(program.Uniform("uLightDirection"), 1, glm::value_ptr(direction));
    glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(color));
    glUniform3fv(program.Uniform("uAmbientColor"), 1, glm::value_ptr(ambient));
    glUniformMatrix4fv(program.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(shadow.lightViewProjection));
    glUniform1f(program.Uniform("uShadowStrength"), shadow.enabled ? light->shadowStrength : 0.0f);
    glUniform1f(program.Uniform("uShadowNormalOffset"), shadow.normalOffset);
    glUniform1f(program.Uniform("uShadowTexelSize"), shadowTexelSize);
    glUniform1i(program.Uniform("uShadowMap"), 0);
}

void DrawColorPass(RendererState& state, const Camera* camera, const DirectionalLight* light,
                   const ShadowSetup& shadow) {
    state.frameTarget.BindForDrawing();
    const glm::vec4 clear = camera ? camera->clearColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // left-handed world: front faces wind clockwise
    const GlProgram& program = state.litProgram;
    glUseProgram(program.id());
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(camera->ViewProjectionMatrix()));
    SetLightUniforms(program, light, shadow, state.shadowMap.texelSize());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state.shadowMap.texture());
    for (const DrawBatch& batch : state.batches.batches()) {
        const GpuMesh& gpu = state.meshCache.Prepare(batch.mesh);
        const auto count = static_cast<GLsizei>(batch.instances.size());
        glBindVertexArray(gpu.vertexArray);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++state.stats.drawCalls;
        state.stats.instances += count;
        state.stats.triangles += static_cast<int64_t>(gpu.indexCount / 3) * count;
    }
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

void RunOverlayPasses(const RendererState& state) {
    const glm::ivec2 size = state.frameTarget.sizePixels();
    const auto& live = Overlays().passes;
    const auto passes = live; // a pass may add or remove passes
    for (const auto& [passId, pass] : passes) {
        const bool stillAdded =
            std::any_of(live.begin(), live.end(), [&](const auto& entry) { return entry.first == passId; });
        if (stillAdded) pass(size.x, size.y);
    }
}

void ReportGlErrorOnce(RendererState& state) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR || state.reportedGlError) return;
    state.reportedGlError = true;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(error));
    Log::Error(std::string("Renderer: GL error ") + code + " during the frame (reported once)");
}

} // namespace

bool Renderer::Initialise(Platform& platform) {
    Shutdown();
    if (!platform.HasGraphics()) {
        Log::Warning("Renderer: the platform has no GL context; nothing will be drawn");
        return false;
    }
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
        Log::Error("Renderer: needs OpenGL ES 3.0, the context offers version " +
                   std::to_string(epoxy_gl_version()) + (epoxy_is_desktop_gl() ? " (desktop GL)" : ""));
        return false;
    }
    auto state = std::make_unique<RendererState>();
    state->platform = &platform;
    if (!state->litProgram.Build("lit mesh", kLitVertexShader, kLitFragmentShader) ||
        !state->shadowProgram.Build("shadow caster", kShadowVertexShader, kShadowFragmentShader)) {
        Log::Error("Renderer: shaders did not build; nothing will be drawn");
        return false;
    }
    state->shadowsAvailable = state->shadowMap.Create();
    if (!state->shadowsAvailable) Log::Warning("Renderer: drawing without shadows");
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
    if (!state->frameTarget.Ensure(size, kMultisamples)) return;
    state->stats = RenderStats{};
    state->meshCache.Collect();
    state->batches.Gather();
    for (const DrawBatch& batch : state->batches.batches())
        GpuMeshCache::UploadInstances(state->meshCache.Prepare(batch.mesh), batch.instances);

    Camera* camera = Camera::main();
    if (!camera && !state->warnedNoCamera) {
        Log::Warning("Renderer: no enabled camera; the frame is cleared only");
        state->warnedNoCamera = true;
    }
    const DirectionalLight* light = DirectionalLight::main();
    const ShadowSetup shadow = camera ? DrawShadowPass(*state, light) : ShadowSetup{};
    DrawColorPass(*state, camera, light, shadow);
    ResetStateForOverlays(*state);
    RunOverlayPasses(*state);

    state->frameTarget.Resolve();
    if (!state->platform->IsHeadless()) state->frameTarget.PresentToDefaultFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state->frameDrawn = true;
    ReportGlErrorOnce(*state);
}

int Renderer::AddOverlayPass(OverlayPass pass) {
    OverlayPasses& overlays = Overlays();
    const int passId = overlays.nextId++;
    overlays.passes.emplace_back(passId, std::move(pass));
    return passId;
}

void Renderer::RemoveOverlayPass(int passId) {
    std::erase_if(Overlays().passes, [&](const auto& entry) { return entry.first == passId; });
}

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
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const size_t rowBytes = static_cast<size_t>(size.x) * 4;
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
