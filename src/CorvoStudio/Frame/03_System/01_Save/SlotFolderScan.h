#pragma once
#include "engine/core/Clock.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace CorvoStudio::Frame::_03_System {

// A slot folder found on disk: a folder whose name is a slot number.
struct SlotFolder {
    int32_t saveID = 0;
    // The latest change to the folder or to a file in it, in local time.
    Engine::LocalDateTime lastWriteTime;
};

// The slot folders directly inside saveDirPath, by ascending number. Names other than plain
// decimal numbers without leading zeros are skipped.
std::vector<SlotFolder> ScanSlotFolders(const std::filesystem::path& saveDirPath);

} // namespace CorvoStudio::Frame::_03_System
