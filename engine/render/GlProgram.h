#pragma once
#include "engine/render/GlApi.h"
#include <string>
#include <string_view>

namespace Engine {

// A linked GL program from a vertex and a fragment shader. A shader that does not compile
// or link is logged with its info log and leaves the program invalid.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource);
    bool IsValid() const { return program_ != 0; }
    GLuint id() const { return program_; }
    // -1 (silently ignored by glUniform*) when the uniform is unused or missing.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void Release();

private:
    GLuint program_ = 0;
};

} // namespace Engine
