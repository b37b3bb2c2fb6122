#pragma once
#include "sdk/ads/AdRecords.h"

namespace Sdk::Ads {

// Receives an ad network's callbacks. A network may call it from any thread, one call at a
// time, in the order the callbacks happen.
class IAdListener {
public:
    virtual ~IAdListener() = default;
    // Every callback that is neither a failure nor a rewarded video's closing.
    virtual void OnAdEvent(AdKind kind, AdCallback callback, const AdEventRecord& record) = 0;
    // The failures: the callbacks marked (error) in AdCallback.
    virtual void OnAdError(AdKind kind, AdCallback callback, const AdErrorRecord& record) = 0;
    // A rewarded video was closed.
    virtual void OnRewardedVideoClosed(const RewardedVideoCloseRecord& record) = 0;
};

} // namespace Sdk::Ads
