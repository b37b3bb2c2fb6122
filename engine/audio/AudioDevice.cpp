#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__linux__)
#include <dlfcn.h>
#endif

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

#if defined(__linux__)
// ALSA's messages ("ALSA lib ... cannot find card '0'") go to the engine log at debug level
// instead of stderr: a machine without a sound card is a normal place to run.
void RouteAlsaMessage(const char* file, int line, const char* function, int, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    Log::Debug(std::string("audio: ALSA ") + (file ? file : "?") + ":" + std::to_string(line) + " (" +
               (function ? function : "?") + ") " + text);
}
#endif

// Before the first OpenAL call: the libraries under it keep quiet, so that a start without a
// device prints only the game's own line. OpenAL reads its log level once, at its first call;
// a level the user set is kept. ALSA is the copy OpenAL loads (same soname, one handler).
void QuietAudioLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
#if defined(__linux__)
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return; // then OpenAL has no ALSA to open either
    if (auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(::dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(&RouteAlsaMessage);
    // The handle stays open: the handler lives in the library OpenAL uses.
#endif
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
    QuietAudioLibraries();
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
