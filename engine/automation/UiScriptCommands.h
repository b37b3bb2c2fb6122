#pragma once
#include "engine/automation/ScriptRunner.h"

namespace Engine {

// "click PATH" (any element that takes taps, by object path) and "button TYPE.FIELD" (the
// control held in field FIELD of the first live component of type TYPE). Both tap the middle
// of it through the same hit test a finger meets, and fail clearly when that tap would not
// reach it: missing, inactive, not interactable, off screen or covered by something else.
void RegisterUiScriptCommands(ScriptRunner& runner);

} // namespace Engine
