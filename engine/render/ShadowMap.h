#pragma once
#include "engine/render/GlApi.h"
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// A square depth texture drawn from the light, sampled with comparison (sampler2DShadow).
class ShadowMap {
public:
    static constexpr int kSizePixels = 2048;

    ShadowMap() = default;
    ~ShadowMap() { Release(); }
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // False, with the framebuffer status logged, when the target cannot be made.
    bool Create();
    void Release();

    // Binds the depth target and clears it, ready for the caster pass.
    void BeginCasterPass() const;
    GLuint texture() const { return texture_; }
    float texelSize() const { return 1.0f / static_cast<float>(kSizePixels); }

    // An orthographic view along lightDirection that holds the sphere (world units) and, in
    // depth, whatever lies up to towardsLightUnits from its centre towards the light.
    static glm::mat4 FitLightViewProjection(const glm::vec3& lightDirection, const glm::vec3& center,
                                            float radius, float towardsLightUnits);

private:
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
};

} // namespace Engine
