/*
 * Ensure builds two framebuffers of one size: a drawing one with colour and depth, possibly
 * multisampled, and a single-sampled one with colour only. A frame goes through BindForDrawing,
 * then Resolve, and then BindForReading or PresentToDefaultFramebuffer, which both take their
 * pixels from the resolved copy. Each of these steps changes the GL framebuffer bindings, so the
 * next frame has to start with BindForDrawing again.
 */
#include "engine/render/FrameTarget.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace Engine {

namespace {

// Tests whichever framebuffer is bound at the time, so the caller binds and attaches first; what
// only names it in the log.
bool CheckComplete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error(std::string("Frame target: the ") + what + " framebuffer is incomplete (status " +
               std::to_string(status) + ")");
    return false;
}

// Zero samples gives plain single-sampled storage, which is how the resolve colour is made with
// the same call. The new renderbuffer stays bound.
GLuint MakeRenderbuffer(GLenum format, glm::ivec2 size, int samples) {
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    return renderbuffer;
}

} // namespace

bool FrameTarget::Ensure(glm::ivec2 sizePixels, int wantedSamples) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The clamped count is what gets stored and compared: with 8 wanted and a limit of 4, samples_
    // is 4 and the next request for 8 still matches.
    const int samples = std::clamp(wantedSamples, 0, static_cast<int>(maxSamples));
    if (drawFramebuffer_ && sizePixels == size_ && samples == samples_) return true;
    Release();
    if (sizePixels.x <= 0 || sizePixels.y <= 0) {
        Log::Error("Frame target: cannot draw into " + std::to_string(sizePixels.x) + "x" +
                   std::to_string(sizePixels.y) + " pixels");
        return false;
    }
    size_ = sizePixels;
    samples_ = samples;

    // The resolve side has no depth, because Resolve copies colour alone.
    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    resolveColor_ = MakeRenderbuffer(GL_RGBA8, size_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    bool complete = CheckComplete("resolve");

    glGenFramebuffers(1, &drawFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    // Colour and depth take the same sample count, without which the framebuffer would be
    // incomplete.
    drawColor_ = MakeRenderbuffer(GL_RGBA8, size_, samples_);
    drawDepth_ = MakeRenderbuffer(GL_DEPTH_COMPONENT24, size_, samples_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    // The check stands on the left of && so that it runs, and logs, even when the resolve
    // framebuffer has already failed.
    complete = CheckComplete("drawing") && complete;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // A half-made target is dropped, which zeroes drawFramebuffer_ and makes the next Ensure try
    // again.
    if (!complete) Release();
    return complete;
}

void FrameTarget::Release() {
    const GLuint framebuffers[] = {drawFramebuffer_, resolveFramebuffer_};
    const GLuint renderbuffers[] = {drawColor_, drawDepth_, resolveColor_};
    // GL ignores zero names, so a partly built set can be passed whole. The test avoids any GL
    // call when nothing was made.
    if (drawFramebuffer_ || resolveFramebuffer_) glDeleteFramebuffers(2, framebuffers);
    if (drawColor_ || drawDepth_ || resolveColor_) glDeleteRenderbuffers(3, renderbuffers);
    drawFramebuffer_ = resolveFramebuffer_ = drawColor_ = drawDepth_ = resolveColor_ = 0;
    size_ = glm::ivec2(0);
}

void FrameTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glViewport(0, 0, size_.x, size_.y);
}

void FrameTarget::Resolve() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    // Both rectangles are equal because a multisampled blit cannot scale.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void FrameTarget::BindForReading() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
}

void FrameTarget::PresentToDefaultFramebuffer() const {
    // Shows what the last Resolve left, so drawing done after it is not seen.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

} // namespace Engine
