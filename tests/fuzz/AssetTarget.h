#pragma once
// Assets as the game loads them from its asset folder. The input is written as one file of a
// folder that also shows the real prefabs and configuration (so references to them resolve),
// and loaded through the asset database; everything loaded is freed again after each input.
#include "FuzzTarget.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "src/Scripts/GameTypes.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Fuzz {

inline const std::filesystem::path& AssetFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hexvale-fuzz-assets-" + std::to_string(::getpid()));
    return folder;
}

// Once per process: the game's types, and the asset folder beside the real one.
inline void SetUpAssets() {
    RegisterGameTypes();
    Engine::AssetDatabase::Reset();
    const std::filesystem::path real = Engine::AssetDatabase::Root();
    const std::filesystem::path& folder = AssetFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "fuzz");
    for (const auto& entry : std::filesystem::directory_iterator(real))
        std::filesystem::create_directory_symlink(std::filesystem::absolute(entry.path()), folder / entry.path().filename());
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
}

// Writes the input as a file of a name not used before (the database caches by name) and
// returns the asset name to load.
inline std::string WriteAsset(const uint8_t* data, size_t size, std::string_view suffix) {
    static uint64_t inputs = 0;
    const std::string name = "fuzz/input-" + std::to_string(inputs++);
    std::ofstream out(AssetFolder() / (name + std::string(suffix)), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return name;
}

// Removes the input's file. The real assets it loaded stay cached for the next inputs (loading
// the panels anew for each would make the run crawl), but everything is freed now and then.
inline void ForgetAssets(std::string_view name = {}) {
    static int sinceReset = 0;
    if (!name.empty()) {
        for (const char* suffix : {".asset.json", ".prefab.json"})
            std::filesystem::remove(AssetFolder() / (std::string(name) + suffix));
    }
    if (name.empty() || ++sinceReset == 256) {
        sinceReset = 0;
        Engine::AssetDatabase::Reset();
        Engine::AssetDatabase::SetRoot(AssetFolder());
    }
}

} // namespace Fuzz
