#pragma once
#include "engine/render/GlApi.h"
#include <glm/vec2.hpp>

namespace Engine {

// The frame is drawn into our own framebuffer (multisampled when the GL offers it), then
// resolved into a plain colour target that screenshots read and the window shows.
class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget() { Release(); }
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)makes the targets when the size changed; false, logged, when they cannot be made.
    bool Ensure(glm::ivec2 sizePixels, int wantedSamples);
    void Release();

    glm::ivec2 sizePixels() const { return size_; }
    // Binds the target the scene and overlays draw into.
    void BindForDrawing() const;
    // Resolves the drawing into the colour target (a copy when not multisampled).
    void Resolve() const;
    // Binds the resolved colour for glReadPixels.
    void BindForReading() const;
    // Copies the resolved colour to the default framebuffer (the window).
    void PresentToDefaultFramebuffer() const;

private:
    GLuint drawFramebuffer_ = 0;
    GLuint drawColor_ = 0;
    GLuint drawDepth_ = 0;
    GLuint resolveFramebuffer_ = 0;
    GLuint resolveColor_ = 0;
    glm::ivec2 size_{0};
    int samples_ = 0;
};

} // namespace Engine
