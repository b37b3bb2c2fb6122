// The browser's sound decoder: the game's clips are Ogg Vorbis, read with stb_vorbis (no
// libsndfile for wasm here), on first use since the page has no worker threads.
#include "engine/audio/AudioDecoder.h"

#include <cstdlib>
#include <memory>

#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace Engine {
namespace {

using VorbisPtr = std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)>;

// The returned pointer closes the decoder on every exit path, and holds null when the open fails.
VorbisPtr OpenVorbis(const std::filesystem::path& path) {
    int error = 0;
    return VorbisPtr(stb_vorbis_open_filename(path.c_str(), &error, nullptr), &stb_vorbis_close);
}

std::vector<int16_t> DecodeAll(const std::filesystem::path& path, AudioFileLayout layout) {
    VorbisPtr vorbis = OpenVorbis(path);
    if (!vorbis) return {};
    std::vector<int16_t> samples(static_cast<size_t>(layout.frameCount) * static_cast<size_t>(layout.channels));
    // The size passed in counts shorts over all channels, but the result counts frames per
    // channel. For 1000 stereo frames the buffer holds 2000 shorts and a full decode returns 1000,
    // which is why the result is compared with frameCount.
    const int frames = stb_vorbis_get_samples_short_interleaved(vorbis.get(), layout.channels, samples.data(),
                                                                static_cast<int>(samples.size()));
    if (frames != layout.frameCount) samples.clear();
    return samples;
}

} // namespace

std::optional<AudioFileLayout> ReadAudioFileLayout(const std::filesystem::path& path, std::string& why) {
    VorbisPtr vorbis = OpenVorbis(path);
    if (!vorbis) {
        why = "not an Ogg Vorbis file";
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    // stb_vorbis gives the stream length per channel, so it is already a frame count and must not
    // be divided by the channels.
    return AudioFileLayout{static_cast<int64_t>(stb_vorbis_stream_length_in_samples(vorbis.get())), info.channels,
                           static_cast<int>(info.sample_rate)};
}

std::future<std::vector<int16_t>> StartDecodingAudioFile(const std::filesystem::path& path, AudioFileLayout layout) {
    // A deferred task runs inside the first get(), on the thread that calls it, so that call takes
    // the whole decoding time. The future is valid until then, as a threaded one would be, so
    // AudioClip::samples() works the same with either backend. If nobody asks for the samples,
    // nothing is decoded.
    return std::async(std::launch::deferred, DecodeAll, path, layout);
}

} // namespace Engine
