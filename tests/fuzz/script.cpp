// A script file as --script reads it, run through the engine's and the UI's commands over an
// empty world: each line runs, or the script stops with "script line N: <why>"; nothing faults.
// Commands that write files are swapped for ones that only check their words.
#include "FuzzTarget.h"
#include "engine/automation/ScriptCommands.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/automation/UiScriptCommands.h"
#include "engine/input/Input.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const std::filesystem::path& ScriptPath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("hexvale-fuzz-script-" + std::to_string(::getpid()) + ".txt");
    return path;
}

// Frames one input may run: enough for every short command, not for an hour of waiting.
constexpr int kMaxFrames = 2000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(ScriptPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Engine::ScriptRunner runner;
    Engine::RegisterEngineScriptCommands(runner, [] { return glm::ivec2(540, 960); });
    Engine::RegisterUiScriptCommands(runner);
    for (const char* writes : {"dump", "screenshot"})
        runner.Register(writes, std::string(writes) + " FILE", [](const std::vector<std::string>& words, std::string& error) {
            if (words.size() != 2) error = "expects a file name";
            return Engine::ScriptRunner::FrameTask{};
        });
    std::string error;
    if (!runner.Load(ScriptPath(), error)) {
        FUZZ_CHECK(!error.empty(), "a refused script says why");
        return 0;
    }
    for (int frame = 0; frame < kMaxFrames && runner.BeforeFrame(); ++frame) Engine::Input::BeginFrame();
    if (runner.Failed()) FUZZ_CHECK(runner.Failure().starts_with("script line "), runner.Failure());
    Engine::Input::Reset();
    return 0;
}
