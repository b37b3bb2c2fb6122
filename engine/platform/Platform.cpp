#include "engine/platform/Platform.h"

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"

namespace Engine {

std::unique_ptr<Platform> Platform::Create(bool headless, int widthPixels, int heightPixels,
                                           std::string* failureReason) {
    if (headless) return CreateHeadlessPlatform(widthPixels, heightPixels);
    std::string reason;
    auto platform = CreateSdlPlatform(widthPixels, heightPixels, reason);
    if (!platform && failureReason) *failureReason = reason;
    return platform;
}

double Platform::TakeFrameDeltaSeconds() {
    const auto now = std::chrono::steady_clock::now();
    const auto previous = lastFrameTime_.value_or(now);
    lastFrameTime_ = now;
    if (fixedDeltaSeconds_ > 0.0) return fixedDeltaSeconds_;
    return std::chrono::duration<double>(now - previous).count();
}

} // namespace Engine
