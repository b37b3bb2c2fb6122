#pragma once
#include <filesystem>
#include <optional>

namespace Engine {

// The folder that holds everything the game keeps between runs.
class DataFolder {
public:
    // Uses this folder from now on (the --data-dir option). An empty path goes back to the default.
    static void SetRoot(const std::filesystem::path& root);

    // The folder, created if missing: the root set, else $XDG_DATA_HOME/hexvale, else
    // ~/.local/share/hexvale. A folder that cannot be created is reported and still returned.
    static std::filesystem::path Root();

    // A path inside Root() for a relative name such as "saves/slot1.json". Absolute paths and
    // any ".." component are refused (with a warning), so outside text cannot reach other files.
    // Symbolic links inside the folder are followed as they are.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& relative);
};

} // namespace Engine
