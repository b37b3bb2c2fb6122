#include "app/Options.h"
#include "app/GameApp.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const Hexvale::ParsedOptions parsed = Hexvale::ParseOptions(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "hexvale: %s\n", Engine::EscapeLogText(parsed.error).c_str());
        return 2;
    }
    const Hexvale::Options& options = parsed.options;
    if (options.showHelp) {
        std::fputs(Hexvale::UsageText(), stdout);
        return 0;
    }

    try {
        return Hexvale::RunGame(options);
    } catch (const std::exception& error) {
        // Into the log file as well as stderr, so that a player's report says what stopped the game.
        Engine::Log::Error(std::string("hexvale stopped on an unexpected error: ") + error.what());
        Engine::Log::CloseFile();
        return 70;
    }
}
