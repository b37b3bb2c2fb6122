#pragma once

namespace Hexvale {

// Every component and asset type the scene and prefabs can name, from every layer.
void RegisterGameTypes();

} // namespace Hexvale
