#pragma once

namespace CorvoStudio {

// Registers the panel manager's own components (the tips panel, the collect-burst item)
// with the type registry, so scenes and prefabs can name them. The manager itself is
// registered with the other framework managers.
void RegisterUiManagerTypes();

} // namespace CorvoStudio
