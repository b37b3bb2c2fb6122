#pragma once
#include <string>

namespace Engine {

// The GL context current on this thread as an identity (null when none): GL objects belong
// to the context that made them. Each platform backend answers for the contexts it makes.
const void* CurrentGlContext();

// Whether the current context offers OpenGL ES 3.0 or later (WebGL 2 does); why not otherwise.
bool CurrentGlContextIsGles3(std::string& whyNot);

} // namespace Engine
