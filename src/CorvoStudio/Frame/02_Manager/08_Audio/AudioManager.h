#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/run/Routine.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace CorvoStudio::Frame::_02_Manager {

using AudioClip = std::shared_ptr<Engine::AudioClip>;

// Plays music and sounds on five channels: BGM (music, with timed fades), sound (pools of
// 2D and 3D one-shot players), BGS (ambience), MS (a further one-shot pool) and voice. Each
// channel has a volume that the global volume multiplies; one mute flag covers BGM, BGS and
// voice, another every pooled player. Volumes and mute flags are not stored.
class AudioManager final : public ManagerBase<AudioManager> {
public:
    static constexpr std::string_view kTypeName = "AudioManager";

    // Names of the pool objects and of the players made in them; scene data.
    std::string soundPool2DName = "soundPool2D";
    std::string soundClip2DName = "soundClip2D";
    std::string soundPool3DName = "soundPool3D";
    std::string soundClip3DName = "soundClip3D";
    std::string msClipName = "msClip";

    // When GameRoot initialises the framework managers: opens the output (a missing one is
    // reported once and the game runs silent) and makes the channel objects.
    void Init() override;

    Engine::AudioSource* BgmAudioSource() const { return bgmAudioSource.Get(); }

    // Each setter does nothing for the value already held; otherwise it stores the value and
    // applies it to the channel's players.
    float GlobalVolume() const { return globalVolume; }
    void GlobalVolume(float value);
    float BGMVolume() const { return BgmVolume; }
    void BGMVolume(float value);
    float SOUNDVolume() const { return SoundVolume; }
    void SOUNDVolume(float value);
    float BGSVolume() const { return BgsVolume; }
    void BGSVolume(float value);
    float MSVolume() const { return MsVolume; }
    void MSVolume(float value);
    float VOICEVolume() const { return VoiceVolume; }
    void VOICEVolume(float value);
    bool IsMute() const { return isMute; }
    void IsMute(bool value);
    bool SoundIsMute() const { return soundisMute; }
    void SoundIsMute(bool value);

    void PlayBGM(const AudioClip& clip, bool isLoop = true);
    // Starts the clip with a fade-in from 0 over its first seconds and a fade-out over its
    // last seconds; both fades run side by side, nothing stops an earlier call's fades.
    void PlayBGMWithFade(const AudioClip& clip, float fadeInDuration, float fadeOutDuration,
                         float fadeIntargetVolume, float fadeOuttargetVolume, bool isLoop = false);
    void PauseBGM();
    void UnPauseBGM();
    // Stops the music and clears its clip; running fades go on.
    void StopBGM();

    // One-shot sounds from the 2D pool, or the 3D pool placed at a position.
    void PlaySound(const AudioClip& soundClip);
    void Play3DSound(const AudioClip& soundClip, Engine::GameObject* target);
    void Play3DSound(const AudioClip& soundClip, const glm::vec3& worldPosition);

    void PlayBGS(const AudioClip& clip, bool loop = true);
    void PauseBGS();
    void UnPauseBGS();
    void StopBGS();

    void PlayVoice(const AudioClip& clip);
    void StopVoice();

    void PlayMS(const AudioClip& clip);

    // Every player each pool has made, busy or free, in the order they were made.
    const std::vector<Engine::Ref<Engine::AudioSource>>& Sound2DPlayers() const { return sound2DAudiosourceList; }
    const std::vector<Engine::Ref<Engine::AudioSource>>& Sound3DPlayers() const { return sound3DAudiosourceList; }
    const std::vector<Engine::Ref<Engine::AudioSource>>& MsPlayers() const { return msAudiosourceList; }

    static void Reflect(Engine::TypeBuilder<AudioManager>& type) {
        type.Field("soundPool2DName", &AudioManager::soundPool2DName)
            .Field("soundClip2DName", &AudioManager::soundClip2DName)
            .Field("soundPool3DName", &AudioManager::soundPool3DName)
            .Field("soundClip3DName", &AudioManager::soundClip3DName)
            .Field("msClipName", &AudioManager::msClipName);
    }

private:
    using PlayerList = std::vector<Engine::Ref<Engine::AudioSource>>;

    void PlayBGMWithFade(const AudioClip& clip, bool fadeIn, float duration, float targetVolume, bool isLoop);
    Engine::Routine BGMFade(Engine::Ref<Engine::AudioSource> audioSource, bool fadein, float duration,
                            float targetVolume);
    Engine::Routine DoPlaySound(Engine::Ref<Engine::AudioSource> audioSource, Engine::Ref<Engine::GameObject> go);
    Engine::GameObject* CreateController(std::string name, Engine::GameObject* parent);
    // A free player of the pool (the first inactive child, activated) or a new one, with
    // its source; a new source is added to the list.
    Engine::AudioSource* TakePooledPlayer(Engine::GameObject* pool, const std::string& playerName, PlayerList& list);
    void StartPooledSound(Engine::AudioSource* source, const AudioClip& clip, float volume);

    void UpdateAllAudioPlay();
    void UpdateBgmAudioPlay();
    void UpdateSoundAudioPlay();
    void UpdateBgsAudioPlay();
    void UpdateMsAudioPlay();
    void UpdateVoiceAudioPlay();
    void UpdateAudioMute();
    void UpdateSoundAudioMute();

    Engine::Ref<Engine::AudioSource> bgmAudioSource, bgsAudioSource, voiceAudioSource;
    Engine::Ref<Engine::GameObject> bgmController, soundController, sound2D, sound3D, bgsController, msController,
        voiceController;
    PlayerList sound2DAudiosourceList, sound3DAudiosourceList, msAudiosourceList;

    float globalVolume = 1.0f;
    float BgmVolume = 1.0f;
    float SoundVolume = 1.0f;
    float BgsVolume = 1.0f;
    float MsVolume = 1.0f;
    float VoiceVolume = 1.0f;
    bool isMute = false;
    bool soundisMute = false;
};

} // namespace CorvoStudio::Frame::_02_Manager
