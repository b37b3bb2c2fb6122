#pragma once
#include "engine/automation/ScriptRunner.h"

namespace Engine {

// "click PATH" (a button by object path) and "button TYPE.FIELD" (the button held in field
// FIELD of the first live component of type TYPE). Both click it as a player would, and
// fail clearly when the button is missing, inactive or not interactable.
void RegisterUiScriptCommands(ScriptRunner& runner);

} // namespace Engine
