#pragma once
#include "engine/audio/AudioClip.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/LogicalManagerBase.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/Scripts/SettingData.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// The game's sounds and music over the framework's audio manager. Silent until two seconds
// after start, when the stored settings switch music and effects on; then the settings
// events switch them. While music is wanted the track plays on and on, each time with a
// ten-second fade-in and fade-out.
class GameAudioManager final : public CorvoStudio::Frame::_02_Manager::LogicalManagerBase<GameAudioManager> {
public:
    static constexpr std::string_view kTypeName = "GameAudioManager";
    static constexpr float kSetAudioDelaySeconds = 2.0f;
    static constexpr float kMusicFadeSeconds = 10.0f;
    static constexpr float kMusicVolume = 0.2f;

    std::optional<SettingData> settingData;
    bool playMusic = false;
    bool playSFX = false;

    // Effects of the screens and the board, each silent while effects are off.
    void PlayBtnSound();
    void PlayTileStackSound();
    void PlaySwitchSound();
    void PlayTileClickSound();
    void PlayEliminateTileSound();
    void PlayGetRewardSound();
    void PlayToggleSound();

    // The settings switches; each payload is the switch's new state, whatever the name says.
    void OnSettingPanelMusicOn(bool on);
    void OnSettingPanelMusicOff(bool off);
    void OnSettingPanelSFXOn(bool on);
    void OnSettingPanelSFXOff(bool off);

    // Before the first frame: listens to the settings switches and reads the settings two
    // seconds later.
    void Start() override;
    // Every frame: starts the track again once it is over, while music is wanted.
    void Update() override;

private:
    void SetAudio();
    void playBGM(const std::shared_ptr<Engine::AudioClip>& clip);
    void SetMusic(bool on);
    void SetSFX(bool on);
    void PlayEffect(std::string_view clipName);
    // The clip of the sound table, or null with the missing name reported once.
    std::shared_ptr<Engine::AudioClip> FindClip(std::string_view clipName);

    std::set<std::string, std::less<>> reportedMissing_;
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
};
