#pragma once

namespace Sdk {

// Registers the reflected types of the local SDKs (their settings assets and screens).
void RegisterSdkTypes();

} // namespace Sdk
