#include "engine/automation/GestureScriptCommands.h"

#include "engine/automation/ScriptCommands.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

using Words = std::vector<std::string>;
using FrameTask = ScriptRunner::FrameTask;

constexpr float kSmallestPinchFactor = 0.05f;
constexpr float kLargestPinchFactor = 20.0f;
constexpr float kMaxPinchSeconds = 60.0f;
constexpr float kMaxWheelSteps = 100.0f;
// The fingers' spread at the start, a share of the screen's shorter side: a pinch that
// opens starts close, one that closes starts wide.
constexpr float kOpeningSpreadShare = 0.15f;
constexpr float kClosingSpreadShare = 0.6f;
constexpr float kLargestSpreadShare = 0.9f;
// The second finger's pointer id (the first is pointer 0, as a mouse is).
constexpr int kSecondFinger = 1;

} // namespace

void RegisterGestureScriptCommands(ScriptRunner& runner, std::function<glm::ivec2()> screenSize) {
    auto toInput = [screenSize](float x, float y) { return glm::vec2(x, static_cast<float>(screenSize().y) - y); };
    ScriptRunner* self = &runner;

    runner.Register("pinch", "pinch X Y FACTOR SECONDS",
                    [self, toInput, screenSize](const Words& words, std::string& error) -> FrameTask {
        std::vector<float> n;
        if (!ReadScriptFloats(words, 4, n, error)) return nullptr;
        const float factor = n[2], seconds = n[3];
        if (factor < kSmallestPinchFactor || factor > kLargestPinchFactor) {
            error = "a pinch's factor runs from 0.05 to 20";
            return nullptr;
        }
        if (seconds < 0.0f || seconds > kMaxPinchSeconds) {
            error = "a pinch takes from 0 to 60 seconds";
            return nullptr;
        }
        const glm::vec2 centre = toInput(n[0], n[1]);
        const glm::ivec2 screen = screenSize();
        const float shorter = static_cast<float>(std::min(screen.x, screen.y));
        float startSpread = shorter * (factor >= 1.0f ? kOpeningSpreadShare : kClosingSpreadShare);
        // The spread changes by at least twice the tap slop, so that the game sees a pinch,
        // never a two-finger tap (unless the factor is 1).
        if (factor != 1.0f)
            startSpread = std::min(std::max(startSpread, 2.0f * Input::kTapSlopPixels / std::fabs(factor - 1.0f)),
                                   kLargestSpreadShare * shorter);
        auto fingersAt = [centre](float spread) {
            const glm::vec2 half(0.5f * spread, 0.0f);
            return std::pair{centre - half, centre + half};
        };
        const int moves = std::max(1, static_cast<int>(std::lround(seconds / self->FrameSeconds())));
        const auto start = fingersAt(startSpread);
        std::vector<std::function<void()>> steps{[=] {
            Input::FeedPointerDown(0, start.first);
            Input::FeedPointerDown(kSecondFinger, start.second);
        }};
        for (int i = 1; i <= moves; ++i) {
            // The spread grows geometrically, so each frame zooms by the same ratio.
            const float spread = startSpread * std::pow(factor, static_cast<float>(i) / static_cast<float>(moves));
            const auto at = fingersAt(spread);
            steps.push_back([=] {
                Input::FeedPointerMove(0, at.first);
                Input::FeedPointerMove(kSecondFinger, at.second);
            });
        }
        const auto end = fingersAt(startSpread * factor);
        steps.push_back([=] {
            Input::FeedPointerUp(0, end.first);
            Input::FeedPointerUp(kSecondFinger, end.second);
        });
        return StepsTask(std::move(steps));
    });

    runner.Register("wheel", "wheel X Y STEPS", [toInput](const Words& words, std::string& error) -> FrameTask {
        std::vector<float> n;
        if (!ReadScriptFloats(words, 3, n, error)) return nullptr;
        if (std::fabs(n[2]) > kMaxWheelSteps) {
            error = "a wheel turns at most 100 steps either way";
            return nullptr;
        }
        const glm::vec2 at = toInput(n[0], n[1]);
        const float steps = n[2];
        // The pointer hovers there first, as a mouse does before its wheel turns.
        return StepsTask({[at] { Input::FeedPointerMove(0, at); },
                      [at, steps] {
                          Input::FeedPointerMove(0, at);
                          Input::FeedScroll(steps);
                      }});
    });

    runner.Register("key", "key NAME", [](const Words& words, std::string& error) -> FrameTask {
        if (words.size() < 2) {
            error = "expects a key name, e.g. key Escape";
            return nullptr;
        }
        std::string name = words[1];
        for (size_t i = 2; i < words.size(); ++i) name += " " + words[i];
        Key key;
        if (!KeyFromName(name, key)) {
            error = "the game reacts to no key \"" + name + "\" (it takes Escape, AC Back, Backspace, Return)";
            return nullptr;
        }
        return StepsTask({[key] { Input::FeedKeyDown(key); }});
    });
}

} // namespace Engine
