#include "bench/render/AllocationCount.h"
#include "bench/render/FirstFrame.h"
#include "bench/render/GameBoot.h"
#include "bench/render/TileField.h"
#include "engine/automation/EngineReset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawBatches.h"
#include "engine/render/Renderer.h"
#include "engine/run/FrameLoop.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <string_view>

namespace RenderBench {
namespace {

// The headless platform at the game's size with the renderer on it; made on first use and
// shut down by main once the benchmarks are done.
std::unique_ptr<Engine::Platform>& SharedPlatform() {
    static auto* platform = new std::unique_ptr<Engine::Platform>();
    return *platform;
}

// The headless platform at the game's size with the renderer on it; false (reported) when
// this machine makes no GL context.
bool UseRenderer(benchmark::State& state) {
    auto& platform = SharedPlatform();
    if (!platform) {
        platform = Engine::Platform::Create(true, kWidthPixels, kHeightPixels);
        if (platform->HasGraphics()) Engine::Renderer::Initialise(*platform);
    }
    if (Engine::Renderer::IsReady()) return true;
    state.SkipWithError("no GL ES renderer on this machine (see the log)");
    return false;
}

// What the world holds: a bare field of tiles or the game with them, and how many.
struct BuiltWorld {
    bool game = false;
    int tileCount = -1; // -1: nothing built yet
    bool operator==(const BuiltWorld&) const = default;
};

BuiltWorld& Built() {
    static BuiltWorld built;
    return built;
}

// The platform and a field of tileCount tiles, built once per size; false (reported) when
// this machine makes no GL context or the field cannot be built.
bool UseField(benchmark::State& state, int tileCount) {
    if (!UseRenderer(state)) return false;
    if (Built() != BuiltWorld{false, tileCount}) {
        std::string why;
        Built() = BuiltWorld{};
        if (!BuildTileField(tileCount, why)) {
            state.SkipWithError(why.c_str());
            return false;
        }
        Built() = BuiltWorld{false, tileCount};
        // The first frame of a field uploads its meshes and builds the driver's shaders.
        Engine::Renderer::RenderFrame();
        glFinish();
    }
    return true;
}

// What the last frame drew, and the heap allocations per frame of the timed loop.
void ReportFrameStats(benchmark::State& state, int64_t allocations) {
    const Engine::RenderStats& stats = Engine::Renderer::lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["shadow_triangles"] = static_cast<double>(stats.shadowTriangles);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Times `frame` once per iteration, counting its allocations; the driver finishes each frame
// untimed.
template <class Frame> void TimeFramesDriverUntimed(benchmark::State& state, Frame frame) {
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = AllocationCount();
        frame();
        allocations += AllocationCount() - before;
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    ReportFrameStats(state, allocations);
}

// The CPU work of one frame's drawing on the main thread: bringing the batches up to date,
// culling, issuing the shadow and colour passes.
void BM_RenderFrame(benchmark::State& state) {
    if (!UseField(state, static_cast<int>(state.range(0)))) return;
    TimeFramesDriverUntimed(state, [] { Engine::Renderer::RenderFrame(); });
}

// Our CPU per frame: the frame loop's update (behaviours, tweens) and the render submission.
void BM_FrameCpu(benchmark::State& state) {
    if (!UseField(state, static_cast<int>(state.range(0)))) return;
    Engine::Time::Reset();
    TimeFramesDriverUntimed(state, [] {
        Engine::FrameLoop::RunFrame(1.0 / 60.0);
        Engine::Renderer::RenderFrame();
    });
}

// Our own CPU per frame without the driver: the frame loop's update and bringing the draw
// batches up to date (what moved since the last frame).
void BM_FrameUpdate(benchmark::State& state) {
    if (!UseField(state, static_cast<int>(state.range(0)))) return;
    Engine::Time::Reset();
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = AllocationCount();
        Engine::FrameLoop::RunFrame(1.0 / 60.0);
        Engine::DrawBatches::Scene().SyncMoved();
        allocations += AllocationCount() - before;
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Points the GL entry points that make the driver draw (clears, draws, blits) at nothing
// while it lives, so that a timed frame holds only our own CPU: the update, batch upkeep,
// culling, building the UI and the state calls around the draws. A software driver does
// much of its drawing on the calling thread, which would otherwise count as ours.
class DrawingSwitchedOff {
public:
    DrawingSwitchedOff()
        : clear_(epoxy_glClear), drawElements_(epoxy_glDrawElements),
          drawElementsInstanced_(epoxy_glDrawElementsInstanced), blitFramebuffer_(epoxy_glBlitFramebuffer) {
        epoxy_glClear = [](GLbitfield) {};
        epoxy_glDrawElements = [](GLenum, GLsizei, GLenum, const void*) {};
        epoxy_glDrawElementsInstanced = [](GLenum, GLsizei, GLenum, const void*, GLsizei) {};
        epoxy_glBlitFramebuffer = [](GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum) {};
    }
    ~DrawingSwitchedOff() {
        epoxy_glClear = clear_;
        epoxy_glDrawElements = drawElements_;
        epoxy_glDrawElementsInstanced = drawElementsInstanced_;
        epoxy_glBlitFramebuffer = blitFramebuffer_;
    }
    DrawingSwitchedOff(const DrawingSwitchedOff&) = delete;
    DrawingSwitchedOff& operator=(const DrawingSwitchedOff&) = delete;

private:
    decltype(epoxy_glClear) clear_;
    decltype(epoxy_glDrawElements) drawElements_;
    decltype(epoxy_glDrawElementsInstanced) drawElementsInstanced_;
    decltype(epoxy_glBlitFramebuffer) blitFramebuffer_;
};

// The game as it starts (UI, start screen, managers) with a board of tileCount tiles, built
// once per size; false (reported) as UseField.
bool UseGameWithTiles(benchmark::State& state, int tileCount) {
    if (!UseRenderer(state)) return false;
    if (Built() == BuiltWorld{true, tileCount}) return true;
    Built() = BuiltWorld{};
    Engine::ResetEngineState();
    std::string why;
    if (!BootGame(*SharedPlatform(), why) || !AddTiles(tileCount, why)) {
        state.SkipWithError(why.c_str());
        return false;
    }
    Built() = BuiltWorld{true, tileCount};
    Engine::Renderer::RenderFrame(); // uploads, glyphs, the driver's shaders
    glFinish();
    return true;
}

// Our own CPU per frame in the game at the game's view: the frame loop's update (UI events,
// behaviours, tweens), the draw batches' upkeep, culling, the UI's frame, and the GL state
// calls, with the driver's drawing switched off.
void BM_FrameOwnCpu(benchmark::State& state) {
    if (!UseGameWithTiles(state, static_cast<int>(state.range(0)))) return;
    Engine::Time::Reset();
    const DrawingSwitchedOff drawingOff;
    TimeFramesDriverUntimed(state, [] {
        Engine::FrameLoop::RunFrame(1.0 / 60.0);
        Engine::Renderer::RenderFrame();
    });
}

// Whole frames as the game's loop runs them (events, frame loop, draw, swap), each one waited
// for, at 540 x 960.
void BM_FrameRate(benchmark::State& state) {
    if (!UseField(state, static_cast<int>(state.range(0)))) return;
    Engine::Platform& platform = *SharedPlatform();
    Engine::Time::Reset();
    int frames = 0;
    const int64_t allocationsBefore = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        platform.PumpEvents();
        Engine::FrameLoop::RunFrame(platform.TakeFrameDeltaSeconds());
        Engine::Renderer::RenderFrame();
        platform.SwapBuffers();
        glFinish();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = seconds > 0.0 ? frames / seconds : 0.0;
    ReportFrameStats(state, AllocationCount() - allocationsBefore);
}

// From the start of a fresh process to its first frame shown: this program again, as a child
// that boots the platform, the renderer and either a field of 100 tiles (0) or the game (1).
void BM_FirstFrame(benchmark::State& state) {
    const auto scene = static_cast<FirstFrameScene>(state.range(0));
    FirstFrameTimes sum;
    std::string why;
    for (auto _ : state) {
        FirstFrameTimes times;
        if (!MeasureFirstFrame(scene, times, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(times.presentedMs / 1000.0);
        sum.presentedMs += times.presentedMs;
        sum.platformMs += times.platformMs;
        sum.rendererMs += times.rendererMs;
        sum.sceneMs += times.sceneMs;
        sum.frameMs += times.frameMs;
    }
    const auto average = [&state](double total) {
        return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    };
    state.counters["first_frame_ms"] = average(sum.presentedMs);
    state.counters["platform_ms"] = average(sum.platformMs);
    state.counters["renderer_ms"] = average(sum.rendererMs);
    state.counters["scene_ms"] = average(sum.sceneMs);
    state.counters["frame_ms"] = average(sum.frameMs);
}

BENCHMARK(BM_RenderFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCpu)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameUpdate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameRate)->Arg(100)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
// After the tile fields: it replaces their world with the game's.
BENCHMARK(BM_FrameOwnCpu)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstFrame)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace RenderBench

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == RenderBench::kFirstFrameChildFlag)
        return RenderBench::RunFirstFrameChild(std::atoi(argv[2]),
                                               static_cast<RenderBench::FirstFrameScene>(std::atoi(argv[3])));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Engine::World::Reset();
    Engine::Renderer::Shutdown();
    RenderBench::SharedPlatform().reset();
    return 0;
}
