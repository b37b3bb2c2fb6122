#pragma once
#include "engine/reflect/TypeRegistry.h"

#include <string>
#include <string_view>

namespace Sdk::Ads {

// The four kinds of ads a network serves.
enum class AdKind { RewardedVideo, Interstitial, Banner, Splash };

// What an ad network reports. Not every kind makes every callback (a banner has no video).
enum class AdCallback {
    SourceLoadStarted,   // an ad source starts loading
    SourceLoaded,        // an ad source is filled
    SourceLoadFailed,    // an ad source failed to load (error)
    SourceBidStarted,    // an ad source starts bidding
    SourceBidWon,        // an ad source won its bid
    SourceBidFailed,     // an ad source's bid failed (error)
    Loaded,              // the ad is loaded
    LoadFailed,          // the ad failed to load (error)
    LoadTimedOut,        // the load took longer than its fetch time-out (splash)
    Shown,               // the ad is on screen
    ShowFailed,          // the ad could not be shown (error)
    Impression,          // an impression was counted (banner)
    AutoRefreshed,       // the banner refreshed itself
    AutoRefreshFailed,   // the banner failed to refresh (error)
    VideoStarted,        // the video starts playing
    VideoEnded,          // the video ended
    VideoPlayFailed,     // the video failed to play (error)
    Clicked,             // the player clicked the ad
    Rewarded,            // the video was watched far enough to earn its reward
    Closed,              // the player closed the ad
};

// The record of one callback.
// Passed on as the base type, so each record names its own type and fields (ReadableJson asks
// ReadableFields) for traces and logs.
struct AdEventRecord {
    static constexpr std::string_view kTypeName = "AdEventRecord";
    std::string placementId;
    std::string callbackInfo; // the network's own details, as JSON text
    bool isTimeout = false;   // a splash load that came after its fetch time-out
    bool isDeeplink = false;

    virtual ~AdEventRecord() = default;
    // {"$type": its own type, field: value, ...}.
    virtual Engine::Json ReadableFields() const;

    static void Reflect(Engine::TypeBuilder<AdEventRecord>& type) {
        type.Field("placementId", &AdEventRecord::placementId)
            .Field("callbackInfo", &AdEventRecord::callbackInfo)
            .Field("isTimeout", &AdEventRecord::isTimeout)
            .Field("isDeeplink", &AdEventRecord::isDeeplink);
    }
};

// The record of a failure.
struct AdErrorRecord : AdEventRecord {
    static constexpr std::string_view kTypeName = "AdErrorRecord";
    std::string errorCode;
    std::string errorMessage;

    Engine::Json ReadableFields() const override;
    static void Reflect(Engine::TypeBuilder<AdErrorRecord>& type) {
        type.Inherit<AdEventRecord>()
            .Field("errorCode", &AdErrorRecord::errorCode)
            .Field("errorMessage", &AdErrorRecord::errorMessage);
    }
};

// The record of a rewarded video's closing.
struct RewardedVideoCloseRecord : AdEventRecord {
    static constexpr std::string_view kTypeName = "RewardedVideoCloseRecord";
    bool isRewarded = false;

    Engine::Json ReadableFields() const override;
    static void Reflect(Engine::TypeBuilder<RewardedVideoCloseRecord>& type) {
        type.Inherit<AdEventRecord>().Field("isRewarded", &RewardedVideoCloseRecord::isRewarded);
    }
};

std::string_view AdKindName(AdKind kind);
std::string_view AdCallbackName(AdCallback callback);

} // namespace Sdk::Ads
