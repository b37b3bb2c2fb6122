/*
 * Makes the depth texture used for shadow lookups and the light matrix for drawing casters into
 * it. Create has to succeed before BeginCasterPass, and lookups need the matrix the casters were
 * drawn with, or the depths do not match.
 */
#include "engine/render/ShadowMap.h"

#include "engine/core/Log.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

bool ShadowMap::Create() {
    Release();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, kSizePixels, kSizePixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup yields a comparison result instead of a depth: 1 where the reference is no farther
    // than the stored depth, else 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Shadow map framebuffer is incomplete (status " + std::to_string(status) + ")");
        Release();
        return false;
    }
    return true;
}

void ShadowMap::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = 0;
    texture_ = 0;
}

// glClear obeys the depth mask, so depth writes must be on. The framebuffer and viewport stay set
// afterwards.
void ShadowMap::BeginCasterPass() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kSizePixels, kSizePixels);
    glClear(GL_DEPTH_BUFFER_BIT);
}

glm::mat4 ShadowMap::FitLightViewProjection(const glm::vec3& lightDirection, const glm::vec3& center,
                                            float radius, float towardsLightUnits) {
    const glm::vec3 direction = glm::normalize(lightDirection);
    // lookAt needs an up vector that is not parallel to the view, so a nearly vertical light takes
    // z.
    const glm::vec3 up =
        std::abs(direction.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const float reach = std::max(radius, 0.01f);
    // With radius 10 and towardsLightUnits 30, back is 35 and the far plane 50: the sphere spans
    // depths 25 to 45, and a caster 30 units towards the light sits at 5.
    const float back = std::max(reach, towardsLightUnits) + 0.5f * reach;
    const glm::vec3 eye = center - direction * back;
    const glm::mat4 view = glm::lookAtLH(eye, center, up);
    const glm::mat4 projection = glm::orthoLH_NO(-reach, reach, -reach, reach, 0.0f, back + 1.5f * reach);
    return projection * view;
}

} // namespace Engine
