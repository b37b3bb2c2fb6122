#include "app/GameApp.h"

#include "app/GameScriptCommands.h"
#include "app/PointerPicking.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/automation/EngineReset.h"
#include "engine/automation/ScriptCommands.h"
#include "engine/automation/UiScriptCommands.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/run/FrameLoop.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiSystem.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleTmpTool.h"
#include "src/Scripts/GameTypes.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>
#include <optional>
#include <unistd.h>
#include <thread>

namespace Hexvale {
namespace {

constexpr const char* kMainScene = "Main";

// One line on stderr; text from outside (paths, script words) cannot break it or send escapes.
void Say(const std::string& line) {
    std::fprintf(stderr, "%s\n", Engine::EscapeLogText(line).c_str());
}

// False, said on stderr, when the data folder cannot take files: the game still runs, but
// nothing it saves will last.
bool CheckDataFolder() {
    const std::filesystem::path root = Engine::DataFolder::Root();
    if (::access(root.c_str(), W_OK | X_OK) == 0) return true;
    Say("hexvale: the data folder " + root.string() + " cannot be written (" + std::strerror(errno) +
        "); nothing will be saved");
    return false;
}

// Holds headless frames to the wall clock (--realtime), so sound heard or recorded on a real
// device keeps the game's time; a frame that runs late is caught up by not waiting after it.
class FramePacer {
public:
    explicit FramePacer(double frameSeconds) : frameSeconds_(frameSeconds) {}
    void WaitForFrame(int frameCount) const {
        if (frameSeconds_ <= 0.0) return;
        std::this_thread::sleep_until(start_ + std::chrono::duration<double>(frameSeconds_ * frameCount));
    }

private:
    double frameSeconds_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

void ApplyStartOptions(const Options& options) {
    if (!options.dataDir.empty()) Engine::DataFolder::SetRoot(options.dataDir);
    Engine::Log::OpenFile(Engine::DataFolder::Root() / "hexvale.log");
    const auto seed = options.seed.value_or(static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    Engine::Random::InitState(seed);
    if (!options.date.empty()) {
        // Noon: a headless run crosses into the next day after twelve hours of its frames.
        if (auto when = Engine::LocalDateTime::Parse(options.date + " 12:00:00")) Engine::Clock::SetNow(*when);
    }
}

constexpr const char* kDemoScript = "scripts/Demo";
constexpr const char* kDemoFolder = "hexvale-demo";

// A window when one was asked for and can be opened; otherwise headless. Without a display
// the run becomes a short offscreen demo whose screenshots go to ./hexvale-demo.
std::unique_ptr<Engine::Platform> CreatePlatform(Options& options, std::filesystem::path& demoFolder) {
    std::string reason;
    auto platform = Engine::Platform::Create(options.headless, options.widthPixels, options.heightPixels, &reason);
    if (!platform) {
        demoFolder = std::filesystem::absolute(kDemoFolder);
        std::fprintf(stderr,
                     "hexvale: no window can be opened (%s).\n"
                     "hexvale: playing a short demo offscreen instead; its screenshots go to %s\n"
                     "hexvale: to play headless yourself: hexvale --headless --script FILE (see README)\n",
                     reason.c_str(), demoFolder.c_str());
        options.headless = true;
        options.scriptPath = Engine::AssetDatabase::Resolve(kDemoScript, ".txt")->string();
        // The demo plays a first start in a data folder of its own; the player's saves stay untouched.
        const std::filesystem::path demoData = demoFolder / "data";
        std::filesystem::remove_all(demoData);
        Engine::DataFolder::SetRoot(demoData);
        platform = Engine::Platform::Create(true, options.widthPixels, options.heightPixels);
    }
    if (platform->IsHeadless()) {
        platform->SetFixedDeltaSeconds(options.fixedDeltaSeconds);
        // Headless frames do not keep to the wall clock: the local clock follows their time.
        Engine::Clock::FollowFrames(true);
    }
    return platform;
}

// Holds a window to at most a rate of frames a second: where vsync paces the swaps this never
// waits, and without it (a virtual display, a driver that ignores the swap interval) the
// game does not spin the processor at hundreds of frames a second.
class FrameCap {
public:
    explicit FrameCap(int framesPerSecond) : period_(1.0 / framesPerSecond) {}
    void WaitForNextFrame() {
        const auto now = std::chrono::steady_clock::now();
        const auto due = last_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(period_);
        if (now < due) std::this_thread::sleep_until(due);
        // A late frame starts the next period from now, so frames never come in bursts.
        last_ = std::max(due, now);
    }

private:
    std::chrono::duration<double> period_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// How long the player waited for the first picture, so slow starts show in the log.
void LogFirstFrameShown(std::chrono::steady_clock::time_point startTime) {
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
    Engine::Log::Info("first frame shown " + std::to_string(std::lround(milliseconds)) + " ms after start");
}

void RegisterScriptCommands(Engine::ScriptRunner& runner, Engine::Platform& platform, int maxFramesPerSecond) {
    if (platform.IsHeadless()) {
        runner.SetFrameSeconds(static_cast<float>(platform.fixedDeltaSeconds()));
    } else {
        // A window's frames come as fast as the cap lets them; drags are spread over that rate.
        runner.SetFrameSeconds(1.0f / static_cast<float>(maxFramesPerSecond));
        runner.SetRealTimeWaits(true);
    }
    Engine::RegisterEngineScriptCommands(runner, [&platform] { return platform.DrawableSizePixels(); });
    runner.Register("screenshot", "screenshot FILE", [&runner](const std::vector<std::string>& words, std::string& error) {
        if (words.size() != 2) {
            error = "expects a file name";
        } else {
            Engine::Renderer::RenderFrame();
            if (!Engine::Renderer::SaveScreenshot(runner.OutputPath(words[1]))) error = "cannot save a screenshot to " + words[1];
        }
        return Engine::ScriptRunner::FrameTask{};
    });
    Engine::RegisterUiScriptCommands(runner);
    RegisterGameScriptCommands(runner);
}

// Undoes what a run set up, on every return: tests run the game in-process, one run after
// another. Made after the platform, so the renderer shuts down while its context still stands.
class RunTeardown {
public:
    RunTeardown() = default;
    RunTeardown(const RunTeardown&) = delete;
    RunTeardown& operator=(const RunTeardown&) = delete;
    ~RunTeardown() {
        StopEventTrace();
        SimpleTmpTool::SetUrlOpener({});
        Engine::UiSystem::Uninstall();
        Engine::ResetEngineState();
        Engine::MeshLibrary::Reset();
        Engine::Renderer::Shutdown();
        Engine::Log::CloseFile();
    }
};

} // namespace

struct GameSession::State {
    std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();
    Options options;
    bool canSave = true;
    std::filesystem::path demoFolder;
    std::unique_ptr<Engine::Platform> platform;
    std::optional<RunTeardown> teardown; // after the platform: undone before it goes
    std::unique_ptr<Engine::ScriptRunner> runner;
    bool drawEveryFrame = false;
    std::optional<FrameCap> cap; // none where the browser paces the frames
    std::optional<FramePacer> pacer;
    int frame = 0;
};

GameSession::GameSession() : state_(std::make_unique<State>()) {}
GameSession::~GameSession() = default;

std::unique_ptr<GameSession> GameSession::Start(const Options& requested, int& exitCode) {
    std::unique_ptr<GameSession> session(new GameSession());
    State& state = *session->state_;
    Options& options = state.options;
    options = requested;
    ApplyStartOptions(options);
    state.canSave = CheckDataFolder();
    Engine::Log::Info("Hexvale " HEXVALE_VERSION " starting");
    Engine::Application::SetVersion(HEXVALE_VERSION);
    state.platform = CreatePlatform(options, state.demoFolder);
    state.teardown.emplace();
    auto& platform = state.platform;
    if (platform->HasGraphics()) Engine::Renderer::Initialise(*platform);
    RegisterGameTypes();
    SimpleTmpTool::SetUrlOpener([&platform](const std::string& url) { return platform->OpenUrl(url); });
    Engine::TweenRunner::Install();
    Engine::UiSystem::Install(platform.get());
    InstallPointerPicking();
    if (!options.traceEventsPath.empty() && !StartEventTrace(options.traceEventsPath)) {
        exitCode = 1;
        return nullptr;
    }

    if (!options.scriptPath.empty()) {
        state.runner = std::make_unique<Engine::ScriptRunner>();
        RegisterScriptCommands(*state.runner, *platform, options.maxFramesPerSecond);
        state.runner->SetOutputFolder(state.demoFolder);
        std::string error;
        if (!state.runner->Load(options.scriptPath, error)) {
            Say("hexvale: " + error);
            exitCode = 2;
            return nullptr;
        }
    }
    if (!Engine::SceneManager::LoadSceneNow(kMainScene)) {
        std::fprintf(stderr, "hexvale: the main scene could not be loaded; see the log\n");
        exitCode = 1;
        return nullptr;
    }
    // A page closed or an app sent away may never come back: what is in play is kept first.
    platform->SetHiddenHandler(&GameSession::KeepPlay);

    // Headless runs draw only when a screenshot is asked for; windows draw every frame.
    state.drawEveryFrame = !platform->IsHeadless() && Engine::Renderer::IsReady();
#ifndef __EMSCRIPTEN__
    state.cap.emplace(options.maxFramesPerSecond);
#endif
    state.pacer.emplace(options.realtime && platform->IsHeadless() ? platform->fixedDeltaSeconds() : 0.0);
    exitCode = 0;
    return session;
}

bool GameSession::RunFrame() {
    State& state = *state_;
    const Options& options = state.options;
    auto& platform = state.platform;
    if (platform->IsQuitRequested() || Engine::Application::IsQuitRequested()) return false;
    if (options.frames && state.frame >= *options.frames) return false;
    if (!state.runner && !options.frames && platform->IsHeadless()) return false; // nothing to drive it
    if (platform->IsPaused()) return true;
    platform->PumpEvents();
    if (state.runner && !state.runner->BeforeFrame()) return false;
    Engine::FrameLoop::RunFrame(platform->TakeFrameDeltaSeconds());
    if (state.drawEveryFrame) {
        Engine::Renderer::RenderFrame();
        platform->SwapBuffers();
        if (state.frame == 0) LogFirstFrameShown(state.startTime);
        if (state.cap) state.cap->WaitForNextFrame();
    }
    ++state.frame;
    state.pacer->WaitForFrame(state.frame);
    return true;
}

int GameSession::Finish() {
    State& state = *state_;
    const Options& options = state.options;
    auto& runner = state.runner;
    // Whatever ended the run (window closed, script over), the board in play is kept.
    KeepPlay();

    int exitCode = state.canSave ? 0 : 1;
    if (const int failed = Engine::FailedAtomicWriteCount() + Engine::KeyValueStore::FailedWriteCount(); failed > 0) {
        std::fprintf(stderr, "hexvale: %d saves could not be written; see the log\n", failed);
        exitCode = 1;
    }
    if (runner && runner->Failed()) {
        Say(runner->Failure());
        Engine::Log::Error(runner->Failure());
        exitCode = 1;
    }
    if (!options.screenshotPath.empty()) {
        Engine::Renderer::RenderFrame();
        if (!Engine::Renderer::SaveScreenshot(options.screenshotPath)) {
            Say("hexvale: the screenshot could not be written to " + options.screenshotPath);
            exitCode = 1;
        }
    }
    if (!state.demoFolder.empty())
        std::fprintf(stderr, "hexvale: the demo is over; screenshots are in %s\n", state.demoFolder.c_str());
    if (!StopEventTrace()) {
        Say("hexvale: the event trace could not be written to " + options.traceEventsPath);
        exitCode = 1;
    }
    state.platform->SetHiddenHandler(nullptr);
    return exitCode;
}

void GameSession::KeepPlay() {
    if (UI_LogicalManager* screens = UI_LogicalManager::Instance()) screens->OnApplicationQuit();
}

Engine::Platform& GameSession::platform() const {
    return *state_->platform;
}

int RunGame(const Options& requested) {
    int exitCode = 0;
    std::unique_ptr<GameSession> session = GameSession::Start(requested, exitCode);
    if (!session) return exitCode;
    while (session->RunFrame()) {
    }
    return session->Finish();
}

} // namespace Hexvale
