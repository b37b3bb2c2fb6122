#include "engine/storage/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace Engine {

namespace {

std::mutex rootMutex;
std::filesystem::path chosenRoot;
// The root whose creation failed and was reported: every file of a run asks for the root, and
// one line says it.
std::filesystem::path reportedRoot;

// An environment variable as a path, when set to an absolute one (relative values are ignored,
// as the XDG rules ask).
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::filesystem::path DefaultRoot() {
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME")) {
        return *dataHome / "hexvale";
    }
    if (auto home = AbsoluteFromEnvironment("HOME")) {
        return *home / ".local" / "share" / "hexvale";
    }
    Log::Warning("Neither XDG_DATA_HOME nor HOME is set; keeping data in ./hexvale-data");
    std::error_code error;
    return std::filesystem::absolute("hexvale-data", error);
}

} // namespace

void DataFolder::SetRoot(const std::filesystem::path& root) {
    std::error_code error;
    // An empty root is stored as it is, because Root reads empty as no choice made. A relative one
    // is fixed to the working directory of this moment: "data" set while in /home/a stays
    // /home/a/data after a later change of directory.
    std::filesystem::path absolute = root.empty() ? root : std::filesystem::absolute(root, error);
    if (error) {
        Log::Error("Cannot use data folder " + root.string() + ": " + error.message());
        // The root chosen before stays in force.
        return;
    }
    std::lock_guard lock(rootMutex);
    chosenRoot = absolute;
}

std::filesystem::path DataFolder::Root() {
    std::filesystem::path root;
    {
        std::lock_guard lock(rootMutex);
        root = chosenRoot;
    }
    if (root.empty()) {
        root = DefaultRoot();
    }
    // The root may be a link the user made (to another disk): it is followed.
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        if (const FileResult made = CreatePrivateFolder(root); !made) {
            bool isNew = false;
            {
                std::lock_guard lock(rootMutex);
                isNew = reportedRoot != root;
                reportedRoot = root;
            }
            if (isNew) Log::Error("Cannot create data folder " + root.string() + ": " + made.error);
        }
    }
    return root;
}

std::optional<std::filesystem::path> DataFolder::Resolve(const std::filesystem::path& relative) {
    // Joining with operator/ drops the left side when the right side is absolute: Root() /
    // "/etc/x" is just "/etc/x".
    bool isSafe = !relative.empty() && !relative.has_root_name() && !relative.has_root_directory();
    for (const auto& part : relative) {
        // Whole components are compared, so "a..b" passes, while "saves/../x" is refused even
        // though it would end up inside the folder.
        isSafe = isSafe && part != "..";
    }
    if (!isSafe) {
        Log::Warning("Refusing data path outside the data folder: \"" + relative.string() + "\"");
        return std::nullopt;
    }
    return Root() / relative;
}

} // namespace Engine
