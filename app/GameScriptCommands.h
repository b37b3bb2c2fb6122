#pragma once
#include "engine/automation/ScriptRunner.h"

#include <filesystem>

namespace Hexvale {

// Script commands that need the game's own services: "event NAME [int|bool|float|string VALUE]",
// refused for a name that nothing in the game has listened to.
void RegisterGameScriptCommands(Engine::ScriptRunner& runner);

// Writes every event raised on the bus to file, one JSON object per line:
// {"frame":12,"time":0.2,"name":"OnIndicatorClick","payload":{"type":"Transform","path":"..."},"event":"OnIndicatorClick"}.
// The payload is the value itself for int, bool, float and string, null for none.
// False (logged) when the file cannot be opened.
bool StartEventTrace(const std::filesystem::path& file);
// Ends the trace; false when a line of it could not be written.
bool StopEventTrace();

} // namespace Hexvale
