#include "app/Options.h"
#include "app/GameApp.h"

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

    return Hexvale::RunGame(options);
}
