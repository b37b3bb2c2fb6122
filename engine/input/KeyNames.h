#pragma once
#include "engine/input/Input.h"

#include <string_view>

namespace Engine {

// The key a script names, by SDL's key names (any case): "Escape", "AC Back" (Android's
// Back), "Backspace", "Return", "Keypad Enter". False for a name of a key the game does not read.
bool KeyFromName(std::string_view name, Key& key);

} // namespace Engine
