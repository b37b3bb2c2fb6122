#pragma once
#include "sdk/ads/AdRecords.h"

#include <any>
#include <utility>

namespace CorvoStudio::Frame::_02_Manager {

// A sender and an ad SDK record. The ad events carry the SDK's record itself; nothing builds one.
struct AdEventArgs {
    AdEventArgs(std::any sender, Sdk::Ads::AdEventRecord eventArgs)
        : Sender(std::move(sender)), EventArgs(std::move(eventArgs)) {}

    std::any Sender;
    Sdk::Ads::AdEventRecord EventArgs;
};

} // namespace CorvoStudio::Frame::_02_Manager
