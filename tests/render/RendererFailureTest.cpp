/*
 * Checks what happens when rendering cannot work: a shader that fails to compile and a platform
 * without a GL context. Both tests judge the outcome by return values and by the messages a
 * ScopedLogCapture collects while it is in scope. The second test takes the static Renderer away
 * from the shared platform, so its last step has to initialise it there again.
 */
#include "RenderTestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"

using namespace Engine;
using namespace RenderTest;

namespace {

// A platform that never got a GL context.
class NoGraphicsPlatform final : public Platform {
public:
    bool IsHeadless() const override { return true; }
    bool HasGraphics() const override { return false; }
    void PumpEvents() override {}
    void SwapBuffers() override {}
    // The size is not empty, so a refusal to initialise cannot be blamed on a frame without
    // pixels.
    glm::ivec2 DrawableSizePixels() const override { return {64, 64}; }
    bool OpenWebAddress(const std::string&) override { return false; }
};

TEST_F(RenderFixture, ShaderThatDoesNotCompileIsLoggedWithItsLog) {
    ScopedLogCapture log;
    GlProgram program;
    const char* broken =
        "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = undefinedThing; }\n";
    const char* vertex = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
    EXPECT_FALSE(program.Build("probe", vertex, broken));
    EXPECT_FALSE(program.IsValid());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Shader probe (fragment) does not compile"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "undefinedThing"));

    const char* fine =
        "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    // Uses the same program object again, so a failed Build must leave it fit for another.
    EXPECT_TRUE(program.Build("probe", vertex, fine));
}

TEST_F(RenderFixture, WithoutAContextTheRendererSaysSoAndDrawsNothing) {
    NoGraphicsPlatform platform;
    {
        ScopedLogCapture log;
        EXPECT_FALSE(Renderer::Initialise(platform));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "no GL context"));
    }
    EXPECT_FALSE(Renderer::IsReady());
    Renderer::RenderFrame();
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 0);
    // This capture starts after RenderFrame, so the error it holds comes from the two calls below.
    ScopedLogCapture log;
    EXPECT_TRUE(Renderer::ReadPixels().empty());
    EXPECT_FALSE(Renderer::SaveScreenshot(::testing::TempDir() + "never.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no frame has been drawn"));

    EXPECT_TRUE(Renderer::Initialise(*SharedPlatform())); // back for the other tests
}

} // namespace
