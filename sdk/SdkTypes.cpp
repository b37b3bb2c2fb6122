#include "sdk/SdkTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/LocalAdNetworkSettings.h"

namespace Sdk {

namespace {

void RegisterAll() {
    using Engine::TypeRegistry;
    TypeRegistry::Register<Ads::LocalAdNetworkSettings>();
    TypeRegistry::Register<Ads::AdOverlay>();
}

} // namespace

void RegisterSdkTypes() {
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}

} // namespace Sdk
