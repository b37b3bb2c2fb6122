/*
 * Supplies the engine's own script commands and the helpers that read their arguments. Each
 * handler checks its words first, then either acts at once and returns an empty task, or returns a
 * task that the runner calls before each frame. Pointer commands turn script pixels into input
 * pixels when their line runs, then feed finger 0 through StepsTask, one event per frame. A
 * malformed line is reported through error, which brings the usage text with it, while a
 * well-formed line that the game's state refuses goes through FailRunningLine.
 */
#include "engine/automation/ScriptCommands.h"

#include "engine/automation/GestureScriptCommands.h"
#include "engine/automation/UiTap.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/NumberText.h"
#include "engine/reflect/ObjectTree.h"
#include "engine/render/Camera.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>

namespace Engine {

// The whole word has to be used up, so trailing text as in "1.5x" fails, and an infinity or NaN is
// refused so that later range checks and frame counts see ordinary numbers.
bool ParseScriptFloat(const std::string& word, float& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = FloatFromChars(word.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// Use value only when this returns true: for "12x", from_chars has already stored 12 by the time
// the leftover x makes the result false. A leading plus sign and a number too large for int fail
// as well.
bool ParseScriptInt(const std::string& word, int& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end;
}

namespace {

using Words = std::vector<std::string>;
using FrameTask = ScriptRunner::FrameTask;

// Longer waits and drags than these are mistakes; they also keep the frame counts in range.
constexpr float kMaxWaitSeconds = 86400.0f;
// A drag builds one step per frame in advance, so at the default 1/60 second frame this limit
// already means 3600 moves.
constexpr float kMaxDragSeconds = 60.0f;

// Reads count numbers after the command name; error set when the line does not fit.

// Runs for a fixed number of frames.
FrameTask FramesTask(int frames) {
    // The counter is shared because a std::function can be copied, and every copy has to count
    // down the same number. With 2 the calls give true, true, false; with 0 the first call gives
    // false and no frame passes.
    auto left = std::make_shared<int>(frames);
    return [left] { return (*left)-- > 0; };
}

Json DumpWorld() {
    Json out = Json::object();
    Json scenes = Json::array();
    auto dumpScene = [](const Scene& scene) {
        Json entry = Json::object();
        entry["name"] = scene.name();
        Json roots = Json::array();
        for (auto& root : scene.roots()) roots.push_back(DumpTree(root.get()));
        entry["roots"] = std::move(roots);
        return entry;
    };
    for (auto& scene : World::LoadedScenes()) scenes.push_back(dumpScene(*scene));
    // The persistent scene is fetched separately and goes last in the array, after every loaded
    // scene.
    scenes.push_back(dumpScene(*World::PersistentScene()));
    out["scenes"] = std::move(scenes);
    return out;
}

} // namespace

// Each call runs one step and returns true, so the frame that follows sees its effect before the
// next step runs. The false comes one call after the last step: two steps take two frames, and the
// third call lets the runner move on to the next line.
ScriptRunner::FrameTask StepsTask(std::vector<std::function<void()>> steps) {
    auto state = std::make_shared<std::pair<std::vector<std::function<void()>>, size_t>>(std::move(steps), 0);
    return [state] {
        auto& [list, index] = *state;
        if (index >= list.size()) return false;
        list[index++]();
        return true;
    };
}

// words still holds the command name at index 0, so two numbers need three words and number i sits
// at words[i + 1]. On a bad number out is already resized and partly filled, so callers read it
// only after true.
bool ReadScriptFloats(const std::vector<std::string>& words, size_t count, std::vector<float>& out, std::string& error) {
    if (words.size() != count + 1) {
        error = "expects " + std::to_string(count) + " number" + (count == 1 ? "" : "s");
        return false;
    }
    out.resize(count);
    for (size_t i = 0; i < count; ++i)
        if (!ParseScriptFloat(words[i + 1], out[i])) {
            error = "\"" + words[i + 1] + "\" is not a number";
            return false;
        }
    return true;
}

void RegisterEngineScriptCommands(ScriptRunner& runner, std::function<glm::ivec2()> screenSize) {
    // Script pixels count from the top-left; input counts from the bottom-left.
    auto toInput = [screenSize](float x, float y) { return glm::vec2(x, static_cast<float>(screenSize().y) - y); };
    // Handlers stored inside the runner keep this pointer, so the runner must stay at the same
    // address: a copy's commands would still steer the original.
    ScriptRunner* self = &runner;

    runner.Register("wait", "wait SECONDS", [self](const Words& words, std::string& error) -> FrameTask {
        std::vector<float> n;
        if (!ReadScriptFloats(words, 1, n, error)) return nullptr;
        if (n[0] < 0.0f || n[0] > kMaxWaitSeconds) {
            error = "waits from 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds)) + " seconds";
            return nullptr;
        }
        if (self->RealTimeWaits()) {
            // The deadline is fixed once, when the line runs, and the steady clock keeps it
            // unaffected by changes to the system time.
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(n[0]);
            return [until] { return std::chrono::steady_clock::now() < until; };
        }
        // Part of a frame rounds up: 0.51 seconds at 1/60 is 30.6 and waits 31 frames. The small
        // subtraction keeps a whole count that float division leaves slightly too high, such as
        // 30.00001, from costing an extra frame.
        return FramesTask(static_cast<int>(std::ceil(n[0] / self->FrameSeconds() - 1e-4f)));
    });
    runner.Register("frames", "frames N", [](const Words& words, std::string& error) -> FrameTask {
        int count = 0;
        if (words.size() != 2 || !ParseScriptInt(words[1], count) || count < 0) {
            error = "expects a frame count of at least 0";
            return nullptr;
        }
        return FramesTask(count);
    });
    // Builds press, move and release, which differ only in the Input function they feed. Each
    // takes one frame, so a press and a release on neighbouring lines never land in the same one.
    auto pointerCommand = [&runner, toInput](const char* name, void (*feed)(int, glm::vec2)) {
        runner.Register(name, std::string(name) + " X Y", [toInput, feed](const Words& words, std::string& error) -> FrameTask {
            std::vector<float> n;
            if (!ReadScriptFloats(words, 2, n, error)) return nullptr;
            const glm::vec2 at = toInput(n[0], n[1]);
            return StepsTask({[feed, at] { feed(0, at); }});
        });
    };
    // Text typed into the focused input field, as a keyboard commits it.
    runner.Register("type", "type TEXT", [](const Words& words, std::string& error) -> FrameTask {
        if (words.size() != 2) {
            error = "expects one text (quote it when it holds spaces)";
            return nullptr;
        }
        // Sent as a step and not straight from the handler, so that a frame passes with the text
        // before the next command runs.
        return StepsTask({[text = words[1]] { Input::FeedText(text); }});
    });
    pointerCommand("press", &Input::FeedPointerDown);
    pointerCommand("move", &Input::FeedPointerMove);
    pointerCommand("release", &Input::FeedPointerUp);
    runner.Register("tap", "tap X Y", [toInput](const Words& words, std::string& error) -> FrameTask {
        std::vector<float> n;
        if (!ReadScriptFloats(words, 2, n, error)) return nullptr;
        const glm::vec2 at = toInput(n[0], n[1]);
        return StepsTask({[at] { Input::FeedPointerDown(0, at); }, [at] { Input::FeedPointerUp(0, at); }});
    });
    runner.Register("tapworld", "tapworld X Y Z", [self](const Words& words, std::string& error) -> FrameTask {
        std::vector<float> n;
        if (!ReadScriptFloats(words, 3, n, error)) return nullptr;
        const Camera* camera = Camera::main();
        if (!camera) {
            error = "there is no main camera";
            return nullptr;
        }
        // The point is projected once, when the line runs. Down and up then use the same pixel
        // even if the camera moves between the two frames.
        const glm::vec3 screen = camera->WorldToScreenPoint({n[0], n[1], n[2]});
        if (screen.z <= 0.0f) {
            error = "the point is behind the main camera";
            return nullptr;
        }
        const glm::vec2 at(screen.x, screen.y); // already bottom-left pixels
        // From here the line itself is well formed, so refusals use FailRunningLine and show no
        // usage text.
        if (!IsOnScreen(at)) {
            self->FailRunningLine("the point (" + words[1] + ", " + words[2] + ", " + words[3] + ") is off screen");
            return nullptr;
        }
        // A finger there would press the UI on top, not the world.
        if (const GameObject* cover = UiObjectUnderTap(at)) {
            self->FailRunningLine("the point (" + words[1] + ", " + words[2] + ", " + words[3] + ") is covered by " + cover->Path());
            return nullptr;
        }
        return StepsTask({[at] { Input::FeedPointerDown(0, at); }, [at] { Input::FeedPointerUp(0, at); }});
    });
    runner.Register("drag", "drag X1 Y1 X2 Y2 SECONDS", [self, toInput](const Words& words, std::string& error) -> FrameTask {
        std::vector<float> n;
        if (!ReadScriptFloats(words, 5, n, error)) return nullptr;
        if (n[4] < 0.0f || n[4] > kMaxDragSeconds) {
            error = "a drag takes from 0 to " + std::to_string(static_cast<int>(kMaxDragSeconds)) + " seconds";
            return nullptr;
        }
        const glm::vec2 from = toInput(n[0], n[1]), to = toInput(n[2], n[3]);
        // Half a second at 1/60 gives 30 moves. The minimum of 1 means that a drag of 0 seconds
        // still moves to its end point, taking three frames: down, move, up.
        const int moves = std::max(1, static_cast<int>(std::lround(n[4] / self->FrameSeconds())));
        std::vector<std::function<void()>> steps{[from] { Input::FeedPointerDown(0, from); }};
        for (int i = 1; i <= moves; ++i) {
            // Counting from 1 skips the start, which the press already covers, and makes the last
            // fraction exactly 1, so the finger arrives before it lifts.
            const glm::vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves));
            steps.push_back([at] { Input::FeedPointerMove(0, at); });
        }
        steps.push_back([to] { Input::FeedPointerUp(0, to); });
        return StepsTask(std::move(steps));
    });
    runner.Register("date", "date YYYY-MM-DD [HH:MM:SS]", [](const Words& words, std::string& error) -> FrameTask {
        if (words.size() < 2 || words.size() > 3) {
            error = "expects a date and an optional time";
            return nullptr;
        }
        // Joining with a space makes two separate words and one quoted "date time" word parse
        // alike.
        const std::string text = words.size() == 3 ? words[1] + " " + words[2] : words[1];
        const auto when = LocalDateTime::Parse(text);
        if (!when) {
            error = "\"" + text + "\" is not a valid date";
            return nullptr;
        }
        // The clock is set at once and the empty task uses no frame, so the following line already
        // runs with the new time.
        Clock::SetNow(*when);
        return nullptr;
    });
    runner.Register("dump", "dump FILE", [self](const Words& words, std::string& error) -> FrameTask {
        if (words.size() != 2) {
            error = "expects a file name";
            return nullptr;
        }
        std::ofstream out(self->OutputPath(words[1]));
        // A file that did not open leaves the stream failed, so this one test covers both opening
        // and writing. The replace handler swaps invalid UTF-8 in a name for a substitute
        // character, where the default would throw.
        if (!(out << DumpWorld().dump(1, ' ', false, Json::error_handler_t::replace) << '\n')) error = "cannot write " + words[1];
        return nullptr;
    });
    runner.Register("quit", "quit", [self](const Words&, std::string&) -> FrameTask {
        // Only sets a flag; the runner sees it before taking another line, so nothing after "quit"
        // runs.
        self->Quit();
        return nullptr;
    });
    RegisterGestureScriptCommands(runner, screenSize);
}

} // namespace Engine
