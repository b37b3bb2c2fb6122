#pragma once
#include "engine/automation/ScriptRunner.h"

#include <functional>
#include <glm/vec2.hpp>

namespace Engine {

// pinch X Y FACTOR SECONDS (two fingers about a point, their spread ending at FACTOR times
// the start), wheel X Y STEPS (the mouse wheel over a point) and key NAME (SDL's key names).
void RegisterGestureScriptCommands(ScriptRunner& runner, std::function<glm::ivec2()> screenSize);

} // namespace Engine
