/*
 * Picks the backend for the build and holds the logic that does not depend on it. The browser
 * build ignores the requested mode and size, while elsewhere the headless flag decides. Addresses
 * are checked here before a backend's OpenWebAddress sees them, and frame time is measured here
 * from a stored time point.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/WebPlatform.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>

namespace Engine {

std::unique_ptr<Platform> Platform::Create(bool headless, int widthPixels, int heightPixels,
                                           std::string* failureReason) {
#ifdef __EMSCRIPTEN__
    // In the browser the page's canvas is the only screen, whatever was asked.
    (void)headless, (void)widthPixels, (void)heightPixels;
    std::string reason;
    auto platform = CreateWebPlatform(reason);
#else
    if (headless) return CreateHeadlessPlatform(widthPixels, heightPixels);
    std::string reason;
    auto platform = CreateSdlPlatform(widthPixels, heightPixels, reason);
#endif
    if (!platform && failureReason) *failureReason = reason;
    return platform;
}

bool Platform::IsWebAddress(std::string_view url) {
    const auto startsWithNoCase = [url](std::string_view prefix) {
        // Only the address is lowered, so the prefix must be given in lower case.
        return url.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    const size_t host = url.find("//") + 2;
    if (host >= url.size() || url[host] == '/') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7f;
    });
}

bool Platform::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Refusing to open \"" + url + "\": only http and https addresses go to the browser");
        return false;
    }
    return OpenWebAddress(url);
}

double Platform::TakeFrameDeltaSeconds() {
    const auto now = std::chrono::steady_clock::now();
    const auto previous = lastFrameTime_.value_or(now);
    // Stored under a fixed step too, so going back to real time does not count the whole fixed
    // stretch as one frame.
    lastFrameTime_ = now;
    if (fixedDeltaSeconds_ > 0.0) return fixedDeltaSeconds_;
    return std::chrono::duration<double>(now - previous).count();
}

} // namespace Engine
