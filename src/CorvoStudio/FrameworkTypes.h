#pragma once

namespace CorvoStudio {

// Registers every framework component and asset type, so scenes and prefabs can name them.
void RegisterFrameworkTypes();

} // namespace CorvoStudio
