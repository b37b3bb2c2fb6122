#include "sdk/SdkTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/LocalAdNetworkSettings.h"

namespace Sdk {

void RegisterSdkTypes() {
    using Engine::TypeRegistry;
    TypeRegistry::Register<Ads::LocalAdNetworkSettings>();
    TypeRegistry::Register<Ads::AdOverlay>();
}

} // namespace Sdk
