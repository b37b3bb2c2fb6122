#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// A sound file's layout, read before its samples are.
struct AudioFileLayout {
    int64_t frameCount = 0;
    int channels = 0;
    int sampleRateHz = 0;
};

// The file's layout; nullopt, with why, when it cannot be opened as sound. One backend per
// file: libsndfile on the desktop, stb_vorbis in the browser.
std::optional<AudioFileLayout> ReadAudioFileLayout(const std::filesystem::path& path, std::string& why);

// Decodes every frame as 16-bit interleaved samples: on a worker where there are threads, on
// first use where there are none. Empty when the file breaks off early (no logging).
std::future<std::vector<int16_t>> StartDecodingAudioFile(const std::filesystem::path& path, AudioFileLayout layout);

} // namespace Engine
