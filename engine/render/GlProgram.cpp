/*
 * Build compiles both stages, links them and keeps the result in program_ only after the link has
 * succeeded. Any failure logs the driver's text, deletes the GL objects made so far and leaves
 * program_ at zero. Calls that touch a live program need its GL context current, the destructor
 * included.
 */
#include "engine/render/GlProgram.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length and reports 0 when there is no log. One zeroed
    // char at least keeps the text terminated, so that case gives an empty string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// Returns a shader the caller must delete, or 0 once the error has been logged.
GLuint Compile(std::string_view name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    // Without a length array, GL reads the source up to its terminating null.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    Log::Error("Shader " + std::string(name) + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile:\n" + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::~GlProgram() {
    Release();
}

// Zeroing the name makes a repeated call do nothing and turns IsValid false.
void GlProgram::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    // The old program goes first, so a failed rebuild does not fall back on it. Uniform locations
    // taken from it must be looked up again.
    Release();
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before either is checked, so one build reports the errors of both.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and disappears together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        Log::Error("Shader " + std::string(name) + " does not link:\n" + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

} // namespace Engine
