#pragma once
#include "sdk/ads/AdRecords.h"

#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// The event each ad SDK callback becomes; "" when the kind makes no such callback.
std::string_view AdCallbackEventName(Sdk::Ads::AdKind kind, Sdk::Ads::AdCallback callback);

} // namespace CorvoStudio::Frame::_02_Manager
