#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Plays a clip from a GameObject. The source's own clock, advanced by unscaled frame time,
// decides whether it is playing and where it is, so game logic behaves the same with or
// without an output device; OpenAL only follows it.
class AudioSource final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "AudioSource";
    enum class State { Stopped, Playing, Paused };

    // What it plays, for dumps: set by code through the setters, so never loaded or saved.
    static void Reflect(TypeBuilder<AudioSource>& type) {
        type.Shown("clip", [](const AudioSource& source) -> std::optional<std::string> {
                if (!source.clip_) return std::nullopt;
                return source.clip_->name();
            })
            .Shown("volume", [](const AudioSource& source) { return source.volume_; })
            .Shown("mute", [](const AudioSource& source) { return source.mute_; })
            .Shown("loop", [](const AudioSource& source) { return source.loop_; })
            .Shown("isPlaying", [](const AudioSource& source) { return source.isPlaying(); });
    }

    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Stops what is playing when the clip changes.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    void SetVolume(float volume); // clamped to [0, 1]
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // 0 plays flat (2D), 1 fully placed at the transform (3D); clamped to [0, 1].
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    // Playback speed factor; clamped to [kMinPitch, kMaxPitch].
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // Plays the clip from OnEnable.
    bool playOnAwake = false;

    // From a stopped source, starts at time() (0 unless seeked); otherwise restarts at 0.
    // Warns and does nothing without a clip or while disabled.
    void Play();
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot; time goes back to 0.
    void Stop();
    bool isPlaying() const { return state_ == State::Playing; }
    State state() const { return state_; }
    // Playback position of the clip in seconds.
    double time() const { return timeSeconds_; }
    // Seeks, clamped to the clip's length.
    void SetTime(double seconds);

    // Plays a clip over the current one at volume() * volumeScale; isPlaying() is unaffected.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // When enabled and active: plays if playOnAwake.
    void OnEnable() override;
    // When disabled, deactivated or about to be destroyed: silences everything.
    void OnDisable() override;
    // When destroyed: gives its OpenAL sources back.
    void OnDestroy() override;
    // Every frame: advances the clocks, ends finished clips, moves the sound with the transform.
    void Update() override;

    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 3.0f;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        double remainingSeconds;
        uint64_t startedFrame;
        unsigned alSource;
    };

    void StartVoice();
    void ApplyVoiceSettings();
    void ReleaseVoices();
    // The main voice, or 0 after forgetting names left over from a closed device.
    unsigned LiveVoice();
    // Forgets stale names and ties new ones to the open device.
    void AdoptDevice();
    float EffectiveGain(float scale) const;
    glm::vec3 ListenerRelativePosition() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    float spatialBlend_ = 0.0f;
    float pitch_ = 1.0f;

    State state_ = State::Stopped;
    double timeSeconds_ = 0.0;
    uint64_t startedFrame_ = 0; // the clock moves from the frame after Play
    unsigned alSource_ = 0;
    uint32_t alGeneration_ = 0;
    std::vector<OneShot> oneShots_;
};

} // namespace Engine
