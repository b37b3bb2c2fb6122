#pragma once
#include "sdk/ads/IAdNetwork.h"

#include <memory>

namespace Sdk::Ads {

// Listens to a network for a main-thread listener: each callback, made on whatever thread
// the network uses, is handed to the engine's main-thread queue and reaches the target at
// the start of a later frame, in the order the network made them. Destroying the
// subscription (on the main thread) removes it from the network; callbacks already queued
// are then dropped, so the target may go right after.
class MainThreadAdSubscription {
public:
    MainThreadAdSubscription(IAdNetwork& network, IAdListener& target);
    ~MainThreadAdSubscription();
    MainThreadAdSubscription(const MainThreadAdSubscription&) = delete;
    MainThreadAdSubscription& operator=(const MainThreadAdSubscription&) = delete;

private:
    class Relay;
    IAdNetwork& network_;
    std::unique_ptr<Relay> relay_;
};

} // namespace Sdk::Ads
