#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/run/FrameLoop.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const Hexvale::ParsedOptions parsed = Hexvale::ParseOptions(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "hexvale: %s\n", parsed.error.c_str());
        return 2;
    }
    const Hexvale::Options& options = parsed.options;
    if (options.showHelp) {
        std::fputs(Hexvale::UsageText(), stdout);
        return 0;
    }

    Engine::Log::Info("Hexvale " HEXVALE_VERSION " starting");
    const int frames = options.frames.value_or(options.headless ? 1 : 0);
    for (int frame = 0; frame < frames; ++frame) {
        Engine::FrameLoop::RunFrame(options.fixedDeltaSeconds);
    }
    Engine::FrameLoop::Reset();
    Engine::World::Reset();
    return 0;
}
