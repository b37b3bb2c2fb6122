// The board benchmark in the browser: the render benchmark's field of tiles (bench/render), as
// many as the page's ?tiles= asks, drawn at every browser frame through the same renderer as
// the game. bench.html counts the frames.
#include "bench/render/TileField.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/run/FrameLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <memory>
#include <string>

namespace {

std::unique_ptr<Engine::Platform> platform;

EM_JS(int, hexvale_bench_tiles, (), { return Number(new URLSearchParams(location.search).get('tiles')) || 200; });

EM_JS(void, hexvale_bench_ready, (int tiles), {
    if (Module.hexvaleBenchReady) Module.hexvaleBenchReady(tiles);
});

EM_BOOL Frame(double, void*) {
    platform->PumpEvents();
    Engine::FrameLoop::RunFrame(platform->TakeFrameDeltaSeconds());
    Engine::Renderer::RenderFrame();
    return EM_TRUE;
}

} // namespace

int main() {
    std::string why;
    platform = Engine::Platform::Create(false, 0, 0, &why);
    if (!platform || !Engine::Renderer::Initialise(*platform)) {
        Engine::Log::Error("bench: no renderer: " + why);
        return 1;
    }
    const int tiles = hexvale_bench_tiles();
    if (!RenderBench::BuildTileField(tiles, why)) {
        Engine::Log::Error("bench: " + why);
        return 1;
    }
    hexvale_bench_ready(tiles);
    emscripten_request_animation_frame_loop(Frame, nullptr);
    return 0;
}
