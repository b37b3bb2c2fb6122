#include "sdk/ads/AdRecords.h"

namespace Sdk::Ads {

namespace {

template <class Record>
Engine::Json WriteReadable(const Record& record) {
    Engine::CodecContext context;
    return Engine::FieldCodec<Record>::Write(record, context);
}

} // namespace

Engine::Json AdEventRecord::ReadableFields() const { return WriteReadable(*this); }
Engine::Json AdErrorRecord::ReadableFields() const { return WriteReadable(*this); }
Engine::Json RewardedVideoCloseRecord::ReadableFields() const { return WriteReadable(*this); }

std::string_view AdKindName(AdKind kind) {
    switch (kind) {
    case AdKind::RewardedVideo: return "rewarded video";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Banner: return "banner";
    case AdKind::Splash: return "splash";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new enumerator lacks its case.
    return "ad";
}

std::string_view AdCallbackName(AdCallback callback) {
    switch (callback) {
    case AdCallback::SourceLoadStarted: return "SourceLoadStarted";
    case AdCallback::SourceLoaded: return "SourceLoaded";
    case AdCallback::SourceLoadFailed: return "SourceLoadFailed";
    case AdCallback::SourceBidStarted: return "SourceBidStarted";
    case AdCallback::SourceBidWon: return "SourceBidWon";
    case AdCallback::SourceBidFailed: return "SourceBidFailed";
    case AdCallback::Loaded: return "Loaded";
    case AdCallback::LoadFailed: return "LoadFailed";
    case AdCallback::LoadTimedOut: return "LoadTimedOut";
    case AdCallback::Shown: return "Shown";
    case AdCallback::ShowFailed: return "ShowFailed";
    case AdCallback::Impression: return "Impression";
    case AdCallback::AutoRefreshed: return "AutoRefreshed";
    case AdCallback::AutoRefreshFailed: return "AutoRefreshFailed";
    case AdCallback::VideoStarted: return "VideoStarted";
    case AdCallback::VideoEnded: return "VideoEnded";
    case AdCallback::VideoPlayFailed: return "VideoPlayFailed";
    case AdCallback::Clicked: return "Clicked";
    case AdCallback::Rewarded: return "Rewarded";
    case AdCallback::Closed: return "Closed";
    }
    return "?";
}

} // namespace Sdk::Ads
