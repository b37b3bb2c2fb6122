/*
 * Reads sound files through libsndfile, opening each file twice: once for its layout and again for
 * its samples. The two passes share no handle; the layout from the first sizes the buffer and sets
 * the frame count expected by the second.
 */
#include "engine/audio/AudioDecoder.h"

#include <sndfile.h>

namespace Engine {
namespace {

// Every frame of the file, or nothing when it breaks off early (a worker thread: no logging).
std::vector<int16_t> DecodeAll(const std::filesystem::path& path, int64_t frameCount, int channels) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return {};
    std::vector<int16_t> samples(static_cast<size_t>(frameCount) * static_cast<size_t>(channels));
    // Counts frames, not single samples: 3 stereo frames fill 6 values. A shorter read discards
    // everything, so callers never get a partial clip.
    const sf_count_t read = sf_readf_short(file, samples.data(), frameCount);
    sf_close(file);
    if (read != frameCount) samples.clear();
    return samples;
}

} // namespace

std::optional<AudioFileLayout> ReadAudioFileLayout(const std::filesystem::path& path, std::string& why) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        why = sf_strerror(nullptr);
        return std::nullopt;
    }
    sf_close(file);
    return AudioFileLayout{info.frames, info.channels, info.samplerate};
}

std::future<std::vector<int16_t>> StartDecodingAudioFile(const std::filesystem::path& path, AudioFileLayout layout) {
    // std::async copies the path and layout values, so the worker does not depend on the caller's
    // variables. Destroying the returned future uncollected waits for the worker to finish.
    return std::async(std::launch::async, DecodeAll, path, layout.frameCount, layout.channels);
}

} // namespace Engine
