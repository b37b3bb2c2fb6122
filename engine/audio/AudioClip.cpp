/*
 * Turns sound files or in-memory samples into shared clips, and clips into OpenAL buffers. The
 * factories check the layout before they construct a clip, so the other methods can rely on at
 * least one channel and a positive rate. A clip from a file starts with a pending decode, which
 * samples() collects once. BufferId() goes through samples(), uploads the result on demand and
 * ties the buffer to the AudioDevice generation it was made under.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

bool IsValidLayout(const std::string& name, size_t sampleCount, int channels, int sampleRateHz) {
    if (channels < 1 || sampleRateHz < 1) {
        Log::Error("audio clip '" + name + "': bad layout (" + std::to_string(channels) + " channels, " +
                   std::to_string(sampleRateHz) + " Hz)");
        return false;
    }
    // Interleaved data must hold whole frames: 7 samples in 2 channels leave a remainder of 1 and
    // are refused. LoadFromFile passes a count of 0, which always divides, because its samples are
    // not decoded yet.
    if (sampleCount % static_cast<size_t>(channels) != 0) {
        Log::Error("audio clip '" + name + "': " + std::to_string(sampleCount) +
                   " samples do not divide into " + std::to_string(channels) + " channels");
        return false;
    }
    return true;
}

int16_t ToInt16(float sample) {
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767. Without
    // the clamp, a louder sample would not fit in 16 bits.
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

} // namespace

// The frame count is taken from the member samples_, since the parameter has been moved from by
// then. This relies on samples_ being declared before frameCount_. Six stereo samples make 3
// frames.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRateHz)
    : name_(std::move(name)), samples_(std::move(samples)),
      frameCount_(static_cast<int64_t>(samples_.size()) / channels), channels_(channels),
      sampleRateHz_(sampleRateHz) {}

AudioClip::AudioClip(std::string name, int64_t frameCount, int channels, int sampleRateHz,
                     std::future<std::vector<int16_t>> decoding)
    : name_(std::move(name)), decoding_(std::move(decoding)), frameCount_(frameCount), channels_(channels),
      sampleRateHz_(sampleRateHz) {}

AudioClip::~AudioClip() {
    // A buffer name means something only to the device generation that made it. After a reopen,
    // the same number could belong to another clip's buffer.
    if (bufferId_ != 0 && AudioDevice::IsOpen() && AudioDevice::Generation() == bufferGeneration_) {
        const ALuint id = bufferId_;
        alDeleteBuffers(1, &id);
    }
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& path) {
    std::string why;
    const std::optional<AudioFileLayout> layout = ReadAudioFileLayout(path, why);
    if (!layout) {
        Log::Error("audio clip '" + path.string() + "': cannot open (" + why + ")");
        return nullptr;
    }
    std::string name = path.stem().string();
    if (!IsValidLayout(name, 0, layout->channels, layout->sampleRateHz)) return nullptr;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), layout->frameCount, layout->channels,
                                                    layout->sampleRateHz, StartDecodingAudioFile(path, *layout)));
}

const std::vector<int16_t>& AudioClip::samples() const {
    // get() leaves the future invalid, so the result is fetched once and later calls return here.
    // Clips made from memory never had a valid future.
    if (!decoding_.valid()) return samples_;
    samples_ = decoding_.get();
    // A header that promised frames tells a failed decode from a file that is really empty.
    // frameCount_ keeps the header's value, so the clip's length stays the same even when it is
    // silent.
    if (samples_.empty() && frameCount_ > 0)
        Log::Error("audio clip '" + name_ + "': the file broke off while decoding; the clip stays silent");
    return samples_;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> interleaved,
                                                  int channels, int sampleRateHz) {
    std::vector<int16_t> samples(interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), samples.begin(), ToInt16);
    return FromSamples(std::move(name), std::move(samples), channels, sampleRateHz);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> interleaved,
                                                  int channels, int sampleRateHz) {
    if (!IsValidLayout(name, interleaved.size(), channels, sampleRateHz)) return nullptr;
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(interleaved), channels, sampleRateHz));
}

// A closed device returns 0 without marking a failure, so a later call can still succeed. A buffer
// from an older generation is replaced by a new upload, while bufferFailed_ lasts for the clip's
// lifetime and stops repeated attempts and warnings. The first upload may wait for decoding.
unsigned AudioClip::BufferId() const {
    if (!AudioDevice::IsOpen()) return 0;
    if (bufferId_ != 0 && bufferGeneration_ == AudioDevice::Generation()) return bufferId_;
    if (bufferFailed_) return 0;
    if (samples().empty()) {
        bufferFailed_ = true;
        return 0;
    }
    if (channels_ > 2) {
        Log::Warning("audio clip '" + name_ + "': " + std::to_string(channels_) +
                     " channels cannot be played, it stays silent");
        bufferFailed_ = true;
        return 0;
    }
    // Clears any error left by earlier OpenAL calls, so the check below reports on this upload
    // alone.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples_.data(),
                 static_cast<ALsizei>(samples_.size() * sizeof(int16_t)), sampleRateHz_);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("audio clip '" + name_ + "': OpenAL refused its samples, it stays silent");
        alDeleteBuffers(1, &id);
        bufferFailed_ = true;
        return 0;
    }
    bufferId_ = id;
    bufferGeneration_ = AudioDevice::Generation();
    return bufferId_;
}

} // namespace Engine
