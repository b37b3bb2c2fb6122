/*
 * Holds the process's single OpenAL device and context in one static state that every method
 * shares. Open starts with Close, so at most one device is held, and the generation rises on each
 * success but is never set back.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <string>

namespace Engine {
namespace {

struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool attempted = false;
    uint32_t generation = 0;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

} // namespace

// A failed attempt is remembered too, so sources can call this on every play without probing the
// hardware again; Close clears that memory.
bool AudioDevice::EnsureOpen() {
    if (State().attempted) return IsOpen();
    return Open(nullptr);
}

bool AudioDevice::Open(const char* deviceName) {
    Close();
    DeviceState& state = State();
    state.attempted = true;
    state.device = alcOpenDevice(deviceName);
    if (state.device) {
        state.context = alcCreateContext(state.device, nullptr);
        if (state.context && alcMakeContextCurrent(state.context)) {
            ++state.generation;
            const ALCchar* name = alcGetString(state.device, ALC_DEVICE_SPECIFIER);
            Log::Info(std::string("audio: output on '") + (name ? name : "?") + "'");
            return true;
        }
        if (state.context) alcDestroyContext(state.context);
        alcCloseDevice(state.device);
        state.context = nullptr;
        state.device = nullptr;
    }
    Log::Warning("audio: no output device, running silent");
    return false;
}

void AudioDevice::Close() {
    DeviceState& state = State();
    if (state.context) {
        // The context is released first because OpenAL does not allow destroying a current one,
        // and the device can close only once its contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(state.context);
    }
    if (state.device) alcCloseDevice(state.device);
    state.context = nullptr;
    state.device = nullptr;
    state.attempted = false;
}

bool AudioDevice::IsOpen() {
    return State().context != nullptr;
}

uint32_t AudioDevice::Generation() {
    return State().generation;
}

} // namespace Engine
