/*
 * Plays audio through sources that hang below the manager's own object. Music, ambience and voice
 * each have one fixed source made in Init, while 2D, 3D and MS sounds borrow players from pools of
 * child objects. A player is lent out by activating its object and given back by a routine that
 * deactivates it after playback. Volume setters store the channel value and push its product with
 * the global volume to the sources. Init has to run first: until then the sources and pools are
 * null and a valid clip is dropped without a message.
 */
#include "src/CorvoStudio/Frame/02_Manager/08_Audio/AudioManager.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/run/Scheduler.h"

#include <algorithm>

namespace CorvoStudio::Frame::_02_Manager {
namespace {

constexpr std::string_view kNullBgmClip = "Clip 资源为Null";
constexpr std::string_view kNullSoundClip = "CorvoFramewrok:要播放的SoundClip为null";
constexpr std::string_view kNullTarget = "CorvoFramewrok:要播放的位置(target)为null";
constexpr std::string_view kNullClip = "CorvoFramework: 要播放的clip为null";
// Time between two tests of a busy pooled player, and so the shortest time a player is held,
// however brief its clip.
constexpr float kPooledPlayerCheckSeconds = 1.0f;

Engine::AudioSource* AddChannelSource(Engine::GameObject* object, bool loop) {
    auto* source = object->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    source->SetLoop(loop);
    return source;
}

// Skips Refs that have become null: nothing takes entries out of the player lists, so they can
// hold players that no longer exist.
template <class Apply> void ForEachLive(const std::vector<Engine::Ref<Engine::AudioSource>>& list, Apply&& apply) {
    for (const auto& source : list)
        if (source) apply(*source);
}

} // namespace

void AudioManager::Init() {
    ManagerBase<AudioManager>::Init();
    Engine::AudioDevice::EnsureOpen();
    Engine::GameObject* self = gameObject();
    bgmController = CreateController("BGMController", self);
    bgmAudioSource = AddChannelSource(bgmController.Get(), true);
    soundController = CreateController("SoundController", self);
    // Both pools need soundController as their parent, so it is made first. MS has no pool object
    // of its own: its players become direct children of msController.
    sound2D = CreateController(soundPool2DName, soundController.Get());
    sound3D = CreateController(soundPool3DName, soundController.Get());
    bgsController = CreateController("BGSController", self);
    bgsAudioSource = AddChannelSource(bgsController.Get(), true);
    msController = CreateController("MSController", self);
    voiceController = CreateController("VoiceController", self);
    voiceAudioSource = AddChannelSource(voiceController.Get(), false);
}

Engine::GameObject* AudioManager::CreateController(std::string name, Engine::GameObject* parent) {
    return Engine::GameObject::Create(std::move(name), parent->transform());
}

// ---- volumes and mute flags

void AudioManager::GlobalVolume(float value) {
    if (value == globalVolume) return;
    globalVolume = value;
    UpdateAllAudioPlay();
}

void AudioManager::BGMVolume(float value) {
    if (value == BgmVolume) return;
    BgmVolume = value;
    UpdateBgmAudioPlay();
}

void AudioManager::SOUNDVolume(float value) {
    if (value == SoundVolume) return;
    SoundVolume = value;
    UpdateSoundAudioPlay();
}

void AudioManager::BGSVolume(float value) {
    if (value == BgsVolume) return;
    BgsVolume = value;
    UpdateBgsAudioPlay();
}

void AudioManager::MSVolume(float value) {
    if (value == MsVolume) return;
    MsVolume = value;
    UpdateMsAudioPlay();
}

void AudioManager::VOICEVolume(float value) {
    if (value == VoiceVolume) return;
    VoiceVolume = value;
    UpdateVoiceAudioPlay();
}

void AudioManager::IsMute(bool value) {
    if (value == isMute) return;
    isMute = value;
    UpdateAudioMute();
}

void AudioManager::SoundIsMute(bool value) {
    if (value == soundisMute) return;
    soundisMute = value;
    UpdateSoundAudioMute();
}

// Needed after a global change because each source holds a finished product, not the two factors.
void AudioManager::UpdateAllAudioPlay() {
    UpdateBgmAudioPlay();
    UpdateSoundAudioPlay();
    UpdateBgsAudioPlay();
    UpdateMsAudioPlay();
    UpdateVoiceAudioPlay();
}

void AudioManager::UpdateBgmAudioPlay() {
    // With BgmVolume 0.5 and globalVolume 0.8 the source gets 0.4. The factors stay stored apart,
    // so changing one keeps the other.
    if (bgmAudioSource) bgmAudioSource->SetVolume(BgmVolume * globalVolume);
}

void AudioManager::UpdateSoundAudioPlay() {
    const float volume = SoundVolume * globalVolume;
    ForEachLive(sound2DAudiosourceList, [volume](Engine::AudioSource& source) { source.SetVolume(volume); });
    ForEachLive(sound3DAudiosourceList, [volume](Engine::AudioSource& source) { source.SetVolume(volume); });
}

void AudioManager::UpdateBgsAudioPlay() {
    if (bgsAudioSource) bgsAudioSource->SetVolume(BgsVolume * globalVolume);
}

void AudioManager::UpdateMsAudioPlay() {
    const float volume = MsVolume * globalVolume;
    ForEachLive(msAudiosourceList, [volume](Engine::AudioSource& source) { source.SetVolume(volume); });
}

void AudioManager::UpdateVoiceAudioPlay() {
    if (voiceAudioSource) voiceAudioSource->SetVolume(VoiceVolume * globalVolume);
}

void AudioManager::UpdateAudioMute() {
    // Only the fixed sources follow isMute; pooled players have their own flag. Muting leaves the
    // stored volumes as they are.
    for (const auto& source : {bgmAudioSource, bgsAudioSource, voiceAudioSource})
        if (source) source->SetMute(isMute);
}

void AudioManager::UpdateSoundAudioMute() {
    const bool mute = soundisMute;
    // MS players have their own volume but share this mute flag with the 2D and 3D sounds.
    for (const PlayerList* list : {&sound2DAudiosourceList, &sound3DAudiosourceList, &msAudiosourceList})
        ForEachLive(*list, [mute](Engine::AudioSource& source) { source.SetMute(mute); });
}

// ---- music

void AudioManager::PlayBGM(const AudioClip& clip, bool isLoop) {
    if (!clip) {
        Engine::Log::Warning(kNullBgmClip);
        return;
    }
    if (!bgmAudioSource) return;
    bgmAudioSource->SetClip(clip);
    bgmAudioSource->SetLoop(isLoop);
    bgmAudioSource->Stop();
    bgmAudioSource->Play();
}

void AudioManager::PlayBGMWithFade(const AudioClip& clip, float fadeInDuration, float fadeOutDuration,
                                   float fadeIntargetVolume, float fadeOuttargetVolume, bool isLoop) {
    // Each call silences the channel and starts the clip, the second start directly replacing the
    // first. What differs is the routine left behind: one fades at once, the other waits for the
    // end of the clip.
    PlayBGMWithFade(clip, true, fadeInDuration, fadeIntargetVolume, isLoop);
    PlayBGMWithFade(clip, false, fadeOutDuration, fadeOuttargetVolume, isLoop);
}

void AudioManager::PlayBGMWithFade(const AudioClip& clip, bool fadeIn, float duration, float targetVolume,
                                   bool isLoop) {
    // Silent before it starts: OpenAL mixes on its own thread and would otherwise let the
    // track's first moments out at the previous volume.
    BGMVolume(0.0f);
    PlayBGM(clip, isLoop);
    Engine::Scheduler::Start(this, BGMFade(bgmAudioSource, fadeIn, duration, targetVolume));
}

Engine::Routine AudioManager::BGMFade(Engine::Ref<Engine::AudioSource> audioSource, bool fadein, float duration,
                                      float targetVolume) {
    if (!fadein) {
        const double clipSeconds = audioSource && audioSource->clip() ? audioSource->clip()->lengthSeconds() : 0.0;
        // A 60 s clip with a 3 s fade-out waits 57 s. When the fade is as long as the clip or
        // longer, or there is no clip (length 0), it begins on the next frame.
        const double waitSeconds = clipSeconds - duration;
        if (waitSeconds > 0.0) co_await Engine::WaitRealSeconds{static_cast<float>(waitSeconds)};
        else co_await Engine::NextFrame{};
    }
    float time = 0.0f;
    // Read after the wait, so a fade-out starts from the volume reached by then, not from the 0
    // set when the track began.
    const float startVol = BgmVolume;
    while (time < duration) {
        time += Engine::Time::deltaTime();
        // Going from 1 to 0 over 2 s, t is 0.25 after 0.5 s and the volume 0.75. The clamp keeps
        // the last frame from overshooting the target. A duration of 0 skips the loop, so there is
        // no division by zero.
        const float t = std::clamp(time / duration, 0.0f, 1.0f);
        // Moves the channel volume itself: BGMVolume() reports the faded value, the global volume
        // still applies, and a volume set from outside during the fade is overwritten on the next
        // step.
        BGMVolume(startVol + (targetVolume - startVol) * t);
        co_await Engine::NextFrame{};
    }
}

void AudioManager::PauseBGM() {
    if (bgmAudioSource) bgmAudioSource->Pause();
}

void AudioManager::UnPauseBGM() {
    if (bgmAudioSource) bgmAudioSource->UnPause();
}

void AudioManager::StopBGM() {
    if (!bgmAudioSource) return;
    bgmAudioSource->Stop();
    // Without its clip the source has nothing for UnPauseBGM to resume; PlayBGM has to supply one
    // again.
    bgmAudioSource->SetClip(nullptr);
}

// ---- pooled one-shot players

Engine::AudioSource* AudioManager::TakePooledPlayer(Engine::GameObject* pool, const std::string& playerName,
                                                    PlayerList& list) {
    Engine::Transform* poolNode = pool->transform();
    Engine::GameObject* player = nullptr;
    // The active flag is the pool's only record of who is free. If all three existing children are
    // active, a fourth is made; there is no upper limit, and players are deactivated after use,
    // not destroyed.
    for (int index = 0; index < poolNode->childCount() && !player; ++index) {
        Engine::GameObject* child = poolNode->GetChild(index)->gameObject();
        if (!child->activeSelf()) player = child;
    }
    if (player) player->SetActive(true);
    else player = Engine::GameObject::Create(playerName, poolNode);
    auto* source = player->GetComponent<Engine::AudioSource>();
    // True for an object just created. A reused player already has its source and is in the list,
    // so it is not added twice.
    if (!source) {
        source = AddChannelSource(player, false);
        list.emplace_back(source);
    }
    return source;
}

// Sets volume and mute at every start, because a player made after the last change has not
// received them from the update methods. The routine started at the end is what returns the player
// to its pool.
void AudioManager::StartPooledSound(Engine::AudioSource* source, const AudioClip& clip, float volume) {
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetMute(soundisMute);
    source->Play();
    Engine::Scheduler::Start(this, DoPlaySound(source, source->gameObject()));
}

void AudioManager::PlaySound(const AudioClip& soundClip) {
    if (!soundClip) {
        Engine::Log::Warning(kNullSoundClip);
        return;
    }
    if (!sound2D) return;
    Engine::AudioSource* source = TakePooledPlayer(sound2D.Get(), soundClip2DName, sound2DAudiosourceList);
    StartPooledSound(source, soundClip, SoundVolume * globalVolume);
}

void AudioManager::Play3DSound(const AudioClip& soundClip, Engine::GameObject* target) {
    if (!soundClip) {
        Engine::Log::Warning(kNullSoundClip);
        return;
    }
    if (!target) {
        Engine::Log::Warning(kNullTarget);
        return;
    }
    // The position is read once, so the sound stays where the target was and does not follow it.
    Play3DSound(soundClip, target->transform()->position());
}

void AudioManager::Play3DSound(const AudioClip& soundClip, const glm::vec3& worldPosition) {
    if (!soundClip) {
        Engine::Log::Warning(kNullSoundClip);
        return;
    }
    if (!sound3D) return;
    Engine::AudioSource* source = TakePooledPlayer(sound3D.Get(), soundClip3DName, sound3DAudiosourceList);
    source->transform()->SetLocalPosition(worldPosition);
    // Set here because TakePooledPlayer also serves the 2D and MS pools and leaves the blend
    // alone.
    source->SetSpatialBlend(1.0f);
    StartPooledSound(source, soundClip, SoundVolume * globalVolume);
}

void AudioManager::PlayMS(const AudioClip& clip) {
    if (!clip) {
        Engine::Log::Warning(kNullClip);
        return;
    }
    if (!msController) return;
    Engine::AudioSource* source = TakePooledPlayer(msController.Get(), msClipName, msAudiosourceList);
    StartPooledSound(source, clip, MsVolume * globalVolume);
}

// Takes Refs, not raw pointers, because the player may be destroyed while the routine waits; each
// is tested again after the wait.
Engine::Routine AudioManager::DoPlaySound(Engine::Ref<Engine::AudioSource> audioSource,
                                          Engine::Ref<Engine::GameObject> go) {
    while (true) {
        co_await Engine::WaitSeconds{kPooledPlayerCheckSeconds};
        // A playback time of 0 counts as finished. A 2.5 s clip is still running at the checks
        // after about 1 s and 2 s and is released at about 3 s.
        if (!audioSource || audioSource->time() <= 0.0) break;
    }
    if (go) {
        // From here TakePooledPlayer can hand the player out again, so this must not happen while
        // its clip still plays. The reset below undoes the placement made by Play3DSound.
        go->SetActive(false);
        go->transform()->SetLocalPosition(glm::vec3(0.0f));
    }
}

// ---- ambience and voice

void AudioManager::PlayBGS(const AudioClip& clip, bool loop) {
    if (!clip) {
        Engine::Log::Warning(kNullClip);
        return;
    }
    if (!bgsAudioSource) return;
    // Replaces the looping set in Init, so each call decides for itself whether the ambience
    // repeats.
    bgsAudioSource->SetLoop(loop);
    bgsAudioSource->SetClip(clip);
    bgsAudioSource->Stop();
    bgsAudioSource->Play();
}

void AudioManager::PauseBGS() {
    if (bgsAudioSource) bgsAudioSource->Pause();
}

void AudioManager::UnPauseBGS() {
    if (bgsAudioSource) bgsAudioSource->UnPause();
}

void AudioManager::StopBGS() {
    if (!bgsAudioSource) return;
    bgsAudioSource->Stop();
    bgsAudioSource->SetClip(nullptr);
}

// A missing clip is only warned about by the source: the voice channel has no check of its own.
void AudioManager::PlayVoice(const AudioClip& clip) {
    if (!voiceAudioSource) return;
    // The channel has a single source, so a new voice clip cuts off the one still playing. Looping
    // stays off, as set in Init.
    voiceAudioSource->SetClip(clip);
    voiceAudioSource->Stop();
    voiceAudioSource->Play();
}

void AudioManager::StopVoice() {
    // Keeps the clip on the source, unlike StopBGM and StopBGS.
    if (voiceAudioSource) voiceAudioSource->Stop();
}

} // namespace CorvoStudio::Frame::_02_Manager
