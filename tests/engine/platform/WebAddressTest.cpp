/*
 * Checks which addresses OpenUrl passes on to a platform's OpenWebAddress. RecordingPlatform notes
 * each address that gets that far, and every row of the table is judged three ways: by the
 * returned value, by the number of addresses passed on and by whether a warning was logged.
 */
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A platform that only records the addresses it is asked to open.
class RecordingPlatform final : public Engine::Platform {
public:
    bool IsHeadless() const override { return true; }
    bool HasGraphics() const override { return false; }
    void PumpEvents() override {}
    void SwapBuffers() override {}
    glm::ivec2 DrawableSizePixels() const override { return {1, 1}; }
    std::vector<std::string> opened;

protected:
    // Reports success each time, so a false result from OpenUrl comes from the check of the
    // address and not from a failed opening.
    bool OpenWebAddress(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

struct Address {
    const char* name;
    const char* url;
    bool opens;
};

// The accepted rows show that the scheme's case does not matter and that a query and a fragment
// are allowed. The refused ones cover other schemes, a missing host and white space, even in
// front.
const Address kAddresses[] = {
    {"Https", "https://example.com/privacy?lang=zh#top", true},
    {"HttpUpperCaseScheme", "HTTP://example.com", true},
    {"File", "file:///etc/passwd", false},
    {"Javascript", "javascript:alert(1)", false},
    {"AppScheme", "intent://scan/#Intent;scheme=zxing;end", false},
    {"SchemeOnly", "https://", false},
    {"NoHost", "https:///path", false},
    {"SpaceInside", "https://example.com/a b", false},
    {"NewlineInside", "https://example.com/\n--flag", false},
    {"SchemeNotAtStart", " https://example.com", false},
    {"Empty", "", false},
};

class WebAddressTest : public ::testing::TestWithParam<Address> {};

TEST_P(WebAddressTest, OnlyHttpAndHttpsReachTheBrowser) {
    RecordingPlatform platform;
    Engine::ScopedLogCapture log;
    EXPECT_EQ(platform.OpenUrl(GetParam().url), GetParam().opens);
    EXPECT_EQ(platform.opened.size(), GetParam().opens ? 1u : 0u);
    // The warning and the opening exclude each other. An https address refused for its missing
    // host or a space gets the same message as a foreign scheme.
    EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "only http and https"), !GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddressTest, ::testing::ValuesIn(kAddresses),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
