/*
 * Brings the game up step by step over a new temporary folder, stopping at the first failure; once
 * made, the folder stays until the process exits, even when the scene does not load.
 */
#include "bench/render/GameBoot.h"

#include "engine/assets/SceneManager.h"
#include "engine/run/FrameLoop.h"
#include "engine/storage/DataFolder.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiSystem.h"
#include "src/Scripts/GameTypes.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace RenderBench {

bool BootGame(Engine::Platform& platform, std::string& why) {
    char folder[] = "/tmp/hexvale-bench-game-XXXXXX";
    if (!mkdtemp(folder)) {
        why = "no data folder for the game";
        return false;
    }
    Engine::DataFolder::SetRoot(folder);
    // The runs' saves go once the process ends.
    static struct RemoveAtExit {
        // One list for the whole process, since each boot adds a folder of its own.
        std::vector<std::filesystem::path> paths;
        ~RemoveAtExit() {
            // Taking an error code keeps remove_all from throwing out of the destructor, which
            // would terminate the program.
            std::error_code ignored;
            for (const auto& path : paths) std::filesystem::remove_all(path, ignored);
        }
    } removeAtExit;
    removeAtExit.paths.emplace_back(folder);
    RegisterGameTypes();
    Engine::TweenRunner::Install();
    Engine::UiSystem::Install(&platform);
    if (!Engine::SceneManager::LoadSceneNow("Main")) {
        why = "the main scene did not load (see the log)";
        return false;
    }
    Engine::FrameLoop::RunFrame(1.0 / 60.0);
    return true;
}

} // namespace RenderBench
