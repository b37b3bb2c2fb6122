#pragma once

namespace Sdk {

// The SDK layer's registration list: the local SDKs' settings assets and screens. Runs once per
// process; the framework's list calls it after the engine's.
void RegisterSdkTypes();

} // namespace Sdk
