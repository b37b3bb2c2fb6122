/*
 * Decides when music and sound effects play and passes their clips to AudioManager. Two flags hold
 * the state: Start hooks up the settings events and schedules SetAudio, SetMusic and SetSFX change
 * the flags later, Update reads playMusic and PlayEffect reads playSFX. Both playing paths get
 * their clip from FindClip, which looks in the sound table held by GameConfigManager.
 */
#include "src/Scripts/Manager/GameAudioManager.h"

#include "engine/core/Log.h"
#include "engine/run/Scheduler.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/08_Audio/AudioManager.h"
#include "src/Scripts/Manager/GameConfigManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_02_Manager::AudioManager;
using CorvoStudio::Frame::_02_Manager::EventManager;

namespace {
constexpr std::string_view kMusicClipName = "音乐02";
} // namespace

void GameAudioManager::Start() {
    auto& on = subscriptions_;
    on.Listen(ProjectConst::OnSettingPanelMusicOn, Bind<&GameAudioManager::OnSettingPanelMusicOn>(this));
    on.Listen(ProjectConst::OnSettingPanelMusicOff, Bind<&GameAudioManager::OnSettingPanelMusicOff>(this));
    on.Listen(ProjectConst::OnSettingPanelSFXOn, Bind<&GameAudioManager::OnSettingPanelSFXOn>(this));
    on.Listen(ProjectConst::OnSettingPanelSFXOff, Bind<&GameAudioManager::OnSettingPanelSFXOff>(this));
    Engine::Scheduler::Invoke(this, kSetAudioDelaySeconds, [this] { SetAudio(); });
}

// Raises the flags but never lowers them: a stored switch that is off leaves its flag as it was,
// which is false unless a settings event came first. Without a PlayerDataManager both flags stay
// as they are.
void GameAudioManager::SetAudio() {
    PlayerDataManager* players = PlayerDataManager::Instance();
    if (!players) return;
    settingData = players->GetSettingData();
    if (settingData->isMusicOn) playMusic = true;
    if (settingData->isSoundFxOn) playSFX = true;
}

void GameAudioManager::Update() {
    if (!playMusic) return;
    AudioManager* audio = AudioManager::Instance();
    if (!audio || !audio->BgmAudioSource() || audio->BgmAudioSource()->isPlaying()) return;
    // A missing track is reported once, not retried every frame.
    if (auto clip = FindClip(kMusicClipName)) playBGM(clip);
}

// PlayBGMWithFade starts the track from its beginning, whatever the player held before.
void GameAudioManager::playBGM(const std::shared_ptr<Engine::AudioClip>& clip) {
    // The instance needs no null check here: Update is the only caller and has just tested it.
    AudioManager::Instance()->PlayBGMWithFade(clip, kMusicFadeSeconds, kMusicFadeSeconds, kMusicVolume, 0.0f, false);
}

// None of the four handlers inverts its argument: OnSettingPanelMusicOff(false) reaches
// SetMusic(false), which clears playMusic and calls IsMute(true).
void GameAudioManager::OnSettingPanelMusicOn(bool on) { SetMusic(on); }
void GameAudioManager::OnSettingPanelMusicOff(bool off) { SetMusic(off); }
void GameAudioManager::OnSettingPanelSFXOn(bool on) { SetSFX(on); }
void GameAudioManager::OnSettingPanelSFXOff(bool off) { SetSFX(off); }

void GameAudioManager::SetMusic(bool on) {
    playMusic = on;
    if (AudioManager* audio = AudioManager::Instance()) audio->IsMute(!on);
}

void GameAudioManager::SetSFX(bool on) {
    playSFX = on;
    if (AudioManager* audio = AudioManager::Instance()) audio->SoundIsMute(!on);
}

void GameAudioManager::PlayBtnSound() { PlayEffect("button"); }
void GameAudioManager::PlayTileStackSound() { PlayEffect("TileStack"); }
void GameAudioManager::PlaySwitchSound() { PlayEffect("switch"); }
void GameAudioManager::PlayTileClickSound() { PlayEffect("tilePoint"); }
void GameAudioManager::PlayEliminateTileSound() { PlayEffect("Whoosh"); }
void GameAudioManager::PlayGetRewardSound() { PlayEffect("Collect"); }
void GameAudioManager::PlayToggleSound() { PlayEffect("toggle"); }

void GameAudioManager::PlayEffect(std::string_view clipName) {
    // Tested before the lookup, so a missing clip is not reported while effects are off.
    if (!playSFX) return;
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    // A missing clip reaches the audio manager as null, which reports it in its own words.
    audio->PlaySound(FindClip(clipName));
}

std::shared_ptr<Engine::AudioClip> GameAudioManager::FindClip(std::string_view clipName) {
    const GameConfigManager* config = GameConfigManager::Instance();
    // No config manager, no table and an unknown name all end the same way, in the error below and
    // null.
    const GameAudioConfigSo* table = config ? config->GameAudioConfig.Get() : nullptr;
    if (auto clip = table ? table->FindClip(clipName) : nullptr) return clip;
    // emplace reports true only when the name is new to the set, so a music clip that Update asks
    // for again and again logs one error. The table is searched first, so a clip that turns up
    // later is still returned.
    if (reportedMissing_.emplace(clipName).second)
        Engine::Log::Error("GameAudioManager: the sound table has no clip \"" + std::string(clipName) + "\"");
    return nullptr;
}
