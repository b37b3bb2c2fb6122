#pragma once
#include <cstdint>

namespace Engine {

// The process's one OpenAL output. When no device opens the game runs silent: sources
// keep their state and clocks, they just make no sound.
class AudioDevice {
public:
    // Opens the default device on the first call; later calls only report the outcome.
    static bool EnsureOpen();
    // Opens the named device (null: the default), closing any open one first. On failure
    // logs once that the game runs silent.
    static bool Open(const char* deviceName = nullptr);
    // Closes the device; the next EnsureOpen tries again.
    static void Close();
    static bool IsOpen();
    // Moves on each time a device opens, so OpenAL names made for an older device are
    // recognised as gone rather than deleted twice.
    static uint32_t Generation();
};

} // namespace Engine
