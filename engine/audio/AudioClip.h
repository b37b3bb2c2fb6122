#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// Decoded sound: interleaved 16-bit samples, their channel count and rate. Clips are
// shared between the sources that play them.
class AudioClip {
public:
    // Reads the header of any format libsndfile reads (WAV, OGG, FLAC, ...) and decodes the
    // samples on a worker thread, so a long track does not hold up the start; the first use of
    // the samples waits for them. The clip is named after the file's stem. Null, with an error
    // logged, when the file is missing or not sound; a file that breaks off while decoding
    // leaves the clip silent, logged on first use.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& path);
    // A clip from interleaved samples in memory; floats in [-1, 1] (clamped beyond).
    // Null, with an error logged, for a bad channel count, rate or sample count.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const float> interleaved,
                                                  int channels, int sampleRateHz);
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> interleaved,
                                                  int channels, int sampleRateHz);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRateHz() const { return sampleRateHz_; }
    // Samples per channel.
    int64_t frameCount() const { return frameCount_; }
    double lengthSeconds() const { return static_cast<double>(frameCount()) / sampleRateHz_; }
    const std::vector<int16_t>& samples() const;

    // The OpenAL buffer holding the samples, made on first use; 0 when running silent or
    // when OpenAL cannot play the clip's layout (more than two channels).
    unsigned BufferId() const;

private:
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRateHz);
    AudioClip(std::string name, int64_t frameCount, int channels, int sampleRateHz,
              std::future<std::vector<int16_t>> decoding);

    std::string name_;
    mutable std::vector<int16_t> samples_;
    // Until the first use of the samples: the worker's result (empty when decoding failed).
    mutable std::future<std::vector<int16_t>> decoding_;
    int64_t frameCount_;
    int channels_;
    int sampleRateHz_;
    mutable unsigned bufferId_ = 0;
    mutable uint32_t bufferGeneration_ = 0;
    mutable bool bufferFailed_ = false;
};

} // namespace Engine
