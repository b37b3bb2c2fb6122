#pragma once

namespace Engine {

// The engine layer's registration list: every engine component and asset type, and the
// ".png" and ".svg" sprite loaders. Runs once per process; later calls do nothing, so each
// layer's list can start with the list of the layer below.
void RegisterEngineTypes();

} // namespace Engine
