/*
 * Registers the SDK layer's reflected types with the engine's TypeRegistry, behind a guard that
 * makes repeated calls harmless.
 */
#include "sdk/SdkTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "sdk/account/AccountLoginScreen.h"
#include "sdk/account/AgeComplianceScreen.h"
#include "sdk/account/LocalAccountSettings.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/LocalAdNetworkSettings.h"

namespace Sdk {

namespace {

void RegisterAll() {
    using Engine::TypeRegistry;
    TypeRegistry::Register<Ads::LocalAdNetworkSettings>();
    TypeRegistry::Register<Ads::AdOverlay>();
    TypeRegistry::Register<Account::LocalAccountSettings>();
    TypeRegistry::Register<Account::AccountLoginScreen>();
    TypeRegistry::Register<Account::AgeComplianceScreen>();
}

} // namespace

void RegisterSdkTypes() {
    // The language initialises a function-local static once, even when first calls race; the comma
    // expression runs RegisterAll and then yields true.
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}

} // namespace Sdk
