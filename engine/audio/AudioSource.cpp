/*
 * Keeps the play state and position in a clock of its own, with OpenAL voices following it when a
 * device is open. Play sets the state and StartVoice binds the clip's buffer to the main voice;
 * one-shots have separate voices and countdowns. Update advances the clocks, ends what has run out
 * and refreshes gain, pitch and position. LiveVoice drops names left from a closed device before
 * they are used, and AdoptDevice must run before a new voice is made.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <AL/al.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Engine {
namespace {

// A source placed relative to the listener; the engine works out that placement itself.
ALuint MakeVoice() {
    // Clears any older error, so the check below speaks for alGenSources alone.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    return id;
}

// Zeroes the caller's id, which makes a second call for the same voice harmless.
void DeleteVoice(unsigned& id) {
    if (id == 0) return;
    const ALuint name = id;
    alSourceStop(name);
    alDeleteSources(1, &name);
    id = 0;
}

} // namespace

AudioSource::~AudioSource() {
    ReleaseVoices();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Stopping the voice here also upholds a rule Update relies on: a playing source has a clip.
    if (state_ != State::Stopped) {
        state_ = State::Stopped;
        if (const ALuint voice = LiveVoice()) alSourceStop(voice);
    }
    timeSeconds_ = 0.0;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVoiceSettings();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVoiceSettings();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (const ALuint voice = LiveVoice()) alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
    ApplyVoiceSettings();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
    ApplyVoiceSettings();
}

void AudioSource::Play() {
    const std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    if (!clip_) {
        Log::Warning("AudioSource on '" + owner + "': Play without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + owner + "': cannot play while disabled");
        return;
    }
    // A stopped source keeps the position set by SetTime, so Play can begin midway; playing or
    // paused sources go back to 0.
    if (state_ != State::Stopped) timeSeconds_ = 0.0;
    state_ = State::Playing;
    startedFrame_ = Time::frameCount();
    StartVoice();
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (const ALuint voice = LiveVoice()) alSourcePause(voice);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    startedFrame_ = Time::frameCount();
    if (const ALuint voice = LiveVoice()) alSourcePlay(voice);
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    timeSeconds_ = 0.0;
    if (const ALuint voice = LiveVoice()) alSourceStop(voice);
    // The voices must be deleted before the list is cleared, as the entries hold the only record
    // of their names.
    for (OneShot& shot : oneShots_)
        DeleteVoice(shot.alSource);
    oneShots_.clear();
}

void AudioSource::SetTime(double seconds) {
    const double length = clip_ ? clip_->lengthSeconds() : 0.0;
    timeSeconds_ = std::clamp(seconds, 0.0, length);
    const ALuint voice = LiveVoice();
    if (voice != 0 && state_ != State::Stopped)
        alSourcef(voice, AL_SEC_OFFSET, static_cast<ALfloat>(timeSeconds_));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource: PlayOneShot without a clip");
        return;
    }
    if (!isActiveAndEnabled()) return;
    // The shot is recorded even when no voice can be made, so its countdown and oneShotCount()
    // behave the same without a device.
    OneShot shot{clip, std::max(0.0f, volumeScale), clip->lengthSeconds(), Time::frameCount(), 0};
    if (AudioDevice::EnsureOpen()) {
        AdoptDevice();
        if (const ALuint buffer = clip->BufferId(); buffer != 0 && (shot.alSource = MakeVoice()) != 0) {
            alSourcei(shot.alSource, AL_BUFFER, static_cast<ALint>(buffer));
            alSourcePlay(shot.alSource);
        }
    }
    oneShots_.push_back(std::move(shot));
    // Runs after the push because it finds one-shot voices through the list.
    ApplyVoiceSettings();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoices();
}

// With pitch 2, a frame of 0.016 s moves the clocks by 0.032 s. A clip started in frame 10 first
// advances in frame 11, so the time before Play is not counted.
void AudioSource::Update() {
    LiveVoice();
    const uint64_t frame = Time::frameCount();
    const double stepSeconds = static_cast<double>(Time::unscaledDeltaTime()) * pitch_;
    if (state_ == State::Playing && frame > startedFrame_) {
        timeSeconds_ += stepSeconds;
        const double length = clip_->lengthSeconds();
        if (timeSeconds_ >= length) {
            // Looping keeps the overshoot: at 2.5 s in a 2 s clip the clock goes on from 0.5 s. A
            // clip of zero length stops instead, as fmod needs a non-zero divisor.
            if (loop_ && length > 0.0) {
                timeSeconds_ = std::fmod(timeSeconds_, length);
            } else {
                state_ = State::Stopped;
                timeSeconds_ = 0.0;
                if (const ALuint voice = LiveVoice()) alSourceStop(voice);
            }
        }
    }
    for (OneShot& shot : oneShots_) {
        if (frame > shot.startedFrame) shot.remainingSeconds -= stepSeconds;
        // The voice has to go before erase_if drops the entry that names it.
        if (shot.remainingSeconds <= 0.0) DeleteVoice(shot.alSource);
    }
    std::erase_if(oneShots_, [](const OneShot& shot) { return shot.remainingSeconds <= 0.0; });
    ApplyVoiceSettings();
}

// The early returns leave state_ at Playing, so the clock runs on in silence when there is no
// device, buffer or voice.
void AudioSource::StartVoice() {
    if (!AudioDevice::EnsureOpen()) return;
    AdoptDevice();
    const ALuint buffer = clip_->BufferId();
    if (buffer == 0) return;
    if (alSource_ == 0) alSource_ = MakeVoice();
    if (alSource_ == 0) return;
    // OpenAL refuses to change the buffer of a playing or paused source, so a reused voice is
    // stopped first.
    alSourceStop(alSource_);
    alSourcei(alSource_, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(alSource_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    alSourcef(alSource_, AL_SEC_OFFSET, static_cast<ALfloat>(timeSeconds_));
    ApplyVoiceSettings();
    alSourcePlay(alSource_);
}

void AudioSource::ApplyVoiceSettings() {
    LiveVoice();
    if (alSource_ == 0 && oneShots_.empty()) return;
    const glm::vec3 position = ListenerRelativePosition();
    auto apply = [&](ALuint voice, float gain) {
        if (voice == 0) return;
        alSourcef(voice, AL_GAIN, gain);
        alSourcef(voice, AL_PITCH, pitch_);
        alSource3f(voice, AL_POSITION, position.x, position.y, position.z);
    };
    apply(alSource_, EffectiveGain(1.0f));
    for (const OneShot& shot : oneShots_)
        apply(shot.alSource, EffectiveGain(shot.volumeScale));
}

// The order matters: taking the new generation first would make names from the old device look
// live.
void AudioSource::AdoptDevice() {
    LiveVoice();
    alGeneration_ = AudioDevice::Generation();
}

// Runs from both OnDestroy and the destructor; the second pass finds zeroed ids and does nothing.
void AudioSource::ReleaseVoices() {
    LiveVoice();
    DeleteVoice(alSource_);
    for (OneShot& shot : oneShots_)
        DeleteVoice(shot.alSource);
}

// Callers also use this for its side effect alone, since it clears stale one-shot names as well as
// the main voice.
unsigned AudioSource::LiveVoice() {
    if (AudioDevice::IsOpen() && AudioDevice::Generation() == alGeneration_) return alSource_;
    // Names made for a device that has since closed are gone with it.
    alSource_ = 0;
    for (OneShot& shot : oneShots_)
        shot.alSource = 0;
    return 0;
}

float AudioSource::EffectiveGain(float scale) const {
    return mute_ ? 0.0f : volume_ * scale;
}

// Voices are listener-relative, so the zero vector plays at the ear. With an unrotated listener at
// z = 5 and a source at z = 8, the local offset is z = 3, giving -3 at full blend and -1.5 at
// half.
glm::vec3 AudioSource::ListenerRelativePosition() const {
    if (spatialBlend_ <= 0.0f || !transform()) return glm::vec3(0.0f);
    glm::vec3 local = transform()->position();
    if (const AudioListener* listener = AudioListener::Current(); listener && listener->transform()) {
        const Transform* ear = listener->transform();
        local = glm::inverse(ear->rotation()) * (local - ear->position());
    }
    // OpenAL is right-handed with -z ahead; the world is left-handed with +z ahead.
    return spatialBlend_ * glm::vec3(local.x, local.y, -local.z);
}

} // namespace Engine
