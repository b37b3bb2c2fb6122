#pragma once

namespace CorvoStudio {

// The framework layer's registration list: the engine's list, then every framework
// component and asset type, so scenes and prefabs can name them. Runs once per process.
void RegisterFrameworkTypes();

} // namespace CorvoStudio
