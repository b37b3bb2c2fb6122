/*
 * Runs the main scene frame by frame and checks which effects start, when they start, and how the
 * music fades, mutes and restarts. The fixture's list of started effects is the shared record: the
 * run helpers add to it after each frame, and a test that triggers a sound itself must note it
 * before the next frame moves the player off time 0. Times are game seconds, with effects and
 * music held back for the first two. Derived fixtures repeat the same play without an output
 * device or vary the stored settings, the switch events and the end of the track.
 */
#include "ScreenSceneSupport.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "src/CorvoStudio/Frame/02_Manager/08_Audio/AudioManager.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/Manager/GameConfigManager.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace ScreenTest;
using CorvoStudio::Frame::_02_Manager::AudioManager;

namespace {

// The main scene with its real sound table, on OpenAL's null backend; every effect that
// starts is noted with the game time it started at.
class GameSoundsTest : public ScreenScene {
protected:
    // Set in the constructor so that it is in place before SetUp starts the scene.
    GameSoundsTest() { finishedTutorials = kPlayTutorials; }
    void SetUp() override {
        ScreenScene::SetUp();
        // A fatal failure here skips the test body, so the tests never run against a device that
        // did not open.
        ASSERT_TRUE(Engine::AudioDevice::IsOpen());
    }

    // Frames until the game clock reads seconds, noting the effects that start.
    void RunUntil(double seconds) {
        // Half a frame of slack stops the loop at the frame nearest the target, so rounding in the
        // summed time cannot cost an extra frame. With 0.02 s frames and a target of 1.5, it ends
        // once the clock reads 1.49. A target already passed runs no frame.
        while (Engine::Time::time() + kFrameSeconds / 2.0 < seconds) {
            RunFrame();
            NoteStartedEffects();
        }
    }
    void RunFor(double seconds) { RunUntil(Engine::Time::time() + seconds); }
    // A player has time 0 while playing only in the frame its sound started.
    void NoteStartedEffects() {
        // Call it once per frame at most: a second call before time moves on would add the same
        // sound again.
        for (const auto& player : Audio().Sound2DPlayers())
            if (player && player->isPlaying() && player->time() == 0.0)
                started.emplace_back(player->clip()->name(), Engine::Time::time());
    }
    // Drops the times and keeps the order in which the effects were noted.
    std::vector<std::string> StartedNames() const {
        std::vector<std::string> names;
        for (const auto& [name, when] : started) names.push_back(name);
        return names;
    }
    static void StoreSettings(bool musicOn, bool soundFxOn) {
        // Works on a copy of the current settings, so the fields not set here are saved back as
        // they were.
        SettingData settings = PlayerDataManager::Instance()->GetSettingData();
        settings.isMusicOn = musicOn;
        settings.isSoundFxOn = soundFxOn;
        PlayerDataManager::Instance()->SaveSetting(settings);
    }
    static void Raise(std::string_view eventName, bool payload) {
        EventManager::Instance()->EventTrigger<bool>(eventName, payload);
    }
    static AudioManager& Audio() { return *AudioManager::Instance(); }
    static GameAudioManager& Sounds() { return *GameAudioManager::Instance(); }
    static Engine::AudioSource& Music() { return *Audio().BgmAudioSource(); }
    // The table's key is "音乐02", although the clip found under it is named "music02".
    static double TrackSeconds() {
        return GameConfigManager::Instance()->GameAudioConfig->FindClip("音乐02")->lengthSeconds();
    }

    // Start, then three placements (the first turned once), which empty and refill the tray.
    void PlayThreePlacements() {
        // Past the two silent seconds, so the Start button is already heard; the list is then
        // cleared to hold only what play itself causes.
        RunUntil(2.1);
        started.clear();
        Tap(StartPanel()->startGameBtn);
        NoteStartedEffects();
        RunFor(1.6);
        for (int placement = 0; placement < 3; ++placement) {
            OfferAt(Slot(0));
            if (placement == 0) {
                EventManager::Instance()->EventTrigger(ProjectConst::On_TileLeftRotate);
                // Noted at once, because the run that follows advances a frame before it looks for
                // new sounds.
                NoteStartedEffects();
                RunFor(0.4);
            }
            ASSERT_NE(PlacePanel(), nullptr);
            Tap(PlacePanel()->checkBtn);
            NoteStartedEffects();
            RunFor(0.5);
        }
        RunFor(1.0); // the emptied tray is dealt three tiles, landing 0.3 s apart
    }
    static std::vector<std::string> ThreePlacementSounds() {
        // In order: Start, the turn, three confirm buttons, then the three tiles refilling the
        // tray. Pressing a slot adds no sound of its own.
        return {"button", "switch", "button", "button", "button", "TileStack", "TileStack", "TileStack"};
    }

    // Clip name and the game time at which it was noted, in order of starting.
    std::vector<std::pair<std::string, double>> started;
};

TEST_F(GameSoundsTest, TheSoundTableHoldsEveryClipTheGameNames) {
    const GameAudioConfigSo* table = GameConfigManager::Instance()->GameAudioConfig.Get();
    ASSERT_NE(table, nullptr);
    for (const char* name : {"button", "TileStack", "switch", "tilePoint", "Whoosh", "Collect", "toggle", "音乐02"}) {
        SCOPED_TRACE(name);
        const auto clip = table->FindClip(name);
        ASSERT_NE(clip, nullptr);
        const bool music = std::string_view(name) == "音乐02";
        // The music must last one to two minutes, an effect between 0.05 and 2 seconds.
        EXPECT_GE(clip->lengthSeconds(), music ? 60.0 : 0.05);
        EXPECT_LE(clip->lengthSeconds(), music ? 120.0 : 2.0);
        int peak = 0;
        // Widened to int before taking the absolute value, since the lowest 16-bit sample, -32768,
        // has no positive counterpart in 16 bits.
        for (int16_t sample : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(sample)));
        EXPECT_GT(peak, 3000) << "audible";
        EXPECT_LT(peak, 32000) << "not clipped";
    }
}

TEST_F(GameSoundsTest, PlacementsSoundTheirButtonsTurnsAndTheTilesRefillingTheTray) {
    PlayThreePlacements();
    EXPECT_EQ(StartedNames(), ThreePlacementSounds());
    // Guards the indexing below; entries 5 to 7 are the three tile landings.
    ASSERT_EQ(started.size(), 8u);
    EXPECT_NEAR(started[6].second - started[5].second, 0.3, 0.02);
    EXPECT_NEAR(started[7].second - started[6].second, 0.3, 0.02);
}

// No output device: one line says so, and the game goes through the same sounds silently.
class GameSoundsWithoutDeviceTest : public GameSoundsTest {
protected:
    // Replaces the parent's SetUp, which demands an open device. The order matters: the log
    // capture must exist before the failing open to catch its warning, and the device must be
    // settled before the scene boots.
    void SetUp() override {
        PrepareDataFolder();
        log.emplace();
        Engine::AudioDevice::Close();
        Engine::AudioDevice::Open("hexvale: no such device");
        Boot();
    }
    // Optional so that capturing starts at a chosen point in SetUp rather than when the fixture is
    // built.
    std::optional<Engine::ScopedLogCapture> log;
};

TEST_F(GameSoundsWithoutDeviceTest, PlaysSilentlyAfterOneLine) {
    ASSERT_FALSE(Engine::AudioDevice::IsOpen());
    PlayThreePlacements();
    // The same list as with a device: players still report playing and their time without any
    // output.
    EXPECT_EQ(StartedNames(), ThreePlacementSounds());
    EXPECT_TRUE(Music().isPlaying());
    int audioLines = 0;
    // Counts lines of any level in either spelling, so a second complaint about audio during play
    // would fail the test, not just a repeat of the expected warning.
    for (const auto& [level, line] : log->Lines())
        if (line.find("audio") != std::string::npos || line.find("Audio") != std::string::npos) ++audioLines;
    EXPECT_EQ(audioLines, 1);
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning, "audio: no output device, running silent"));
    EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0);
}

struct SettingsCase {
    const char* name;
    bool musicOn;
    bool soundFxOn;
};
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class GameSoundsSettingsTest : public GameSoundsTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(GameSoundsSettingsTest, NothingSoundsForTwoSecondsThenTheStoredSettingsDecide) {
    StoreSettings(GetParam().musicOn, GetParam().soundFxOn);
    RunUntil(1.5);
    // A button sound asked for inside the silent period must be dropped, not held back until
    // effects come on.
    Sounds().PlayBtnSound();
    NoteStartedEffects();
    // Just short of the two-second mark; the next stop, 2.1, lies just past it.
    RunUntil(1.95);
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_TRUE(started.empty());

    RunUntil(2.1);
    EXPECT_EQ(Music().isPlaying(), GetParam().musicOn);
    Sounds().PlayBtnSound();
    NoteStartedEffects();
    // The list was empty at 1.95, so one entry can only come from after the silence ended.
    EXPECT_EQ(started.size(), GetParam().soundFxOn ? 1u : 0u);
    if (GetParam().musicOn) {
        RunUntil(7.0); // halfway through the fade-in
        // The music starts at 2 s and rises to 0.2 over 10 s, so at 7 s it stands at 0.1.
        EXPECT_NEAR(Music().volume(), 0.1f, 0.01f);
        EXPECT_EQ(Music().clip()->name(), "music02");
    }
}

// All four combinations, so that neither setting can be seen to act on the other's sounds.
INSTANTIATE_TEST_SUITE_P(StoredSettings, GameSoundsSettingsTest,
                         ::testing::Values(SettingsCase{"MusicAndEffects", true, true},
                                           SettingsCase{"MusicOnly", true, false},
                                           SettingsCase{"EffectsOnly", false, true},
                                           SettingsCase{"Neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSoundsTest, MusicOffDuringTheFadeInMutesAtOnceAndOnAgainResumesWithoutARestart) {
    // Three seconds into the fade-in, so the mute has to take hold while the volume is still
    // rising.
    RunUntil(5.0);
    ASSERT_TRUE(Music().isPlaying());
    Raise(ProjectConst::OnSettingPanelMusicOff, false);
    EXPECT_TRUE(Music().mute());
    EXPECT_TRUE(Music().isPlaying()); // it plays on, muted
    RunUntil(7.0);
    const double playedSeconds = Music().time();
    Raise(ProjectConst::OnSettingPanelMusicOn, true);
    RunFor(0.5);
    EXPECT_FALSE(Music().mute());
    // The position moves on by the half second just run. A restart would read about 0.5 instead,
    // as the track was already some 5 s in.
    EXPECT_NEAR(Music().time(), playedSeconds + 0.5, 0.05);
}

struct TrackEndCase {
    const char* name;
    // When false, music is switched off 11 seconds before the end of the track.
    bool musicKeptOn;
};
void PrintTo(const TrackEndCase& c, std::ostream* os) { *os << c.name; }

class GameSoundsTrackEndTest : public GameSoundsTest, public ::testing::WithParamInterface<TrackEndCase> {};

// The track's length comes from the clip, so the stops move with it. For an 80 s track they are 13
// s and 71 s at full volume, 77 s halfway down the fade-out, and 82.5 s just after the end.
TEST_P(GameSoundsTrackEndTest, TheTrackHoldsItsVolumeThenRestartsFromSilenceOnlyWhileMusicIsWanted) {
    const double musicStart = 2.0;
    const double length = TrackSeconds();
    RunUntil(musicStart + 11.0);
    EXPECT_NEAR(Music().volume(), 0.2f, 1e-4f);
    RunUntil(musicStart + length - 11.0);
    EXPECT_NEAR(Music().volume(), 0.2f, 1e-4f);
    if (!GetParam().musicKeptOn) Raise(ProjectConst::OnSettingPanelMusicOff, false);
    RunUntil(musicStart + length - 5.0);
    EXPECT_NEAR(Music().volume(), 0.1f, 0.01f); // fading out, muted or not
    RunUntil(musicStart + length + 0.5);
    // Muted music plays on to the end of its track, but only wanted music begins again.
    EXPECT_EQ(Music().isPlaying(), GetParam().musicKeptOn);
    if (GetParam().musicKeptOn) {
        EXPECT_LT(Music().time(), 0.6);
        // Half a second into a new 10 s fade towards 0.2 gives about 0.01, so the limit tells a
        // fresh fade from a restart at full volume.
        EXPECT_LT(Music().volume(), 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(AtTheEnd, GameSoundsTrackEndTest,
                         ::testing::Values(TrackEndCase{"MusicKeptOn", true}, TrackEndCase{"MusicTurnedOff", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each settings event takes its payload as the switch's new state, whatever its name.
struct SwitchCase {
    const char* name;
    std::string_view eventName;
    // The state the switch should end in; the test raises its opposite first.
    bool payload;
    bool music; // the switch is music, else effects
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class GameSoundsSwitchTest : public GameSoundsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(GameSoundsSwitchTest, ThePayloadIsTheNewState) {
    RunUntil(2.1);
    const SwitchCase& c = GetParam();
    // Raising the opposite first makes the second event cause a real change, so the check cannot
    // pass on a state that was there from the start. For the first row, true and then false must
    // leave the music muted.
    Raise(c.eventName, !c.payload);
    Raise(c.eventName, c.payload);
    if (c.music) {
        EXPECT_EQ(Sounds().playMusic, c.payload);
        // The manager's flags say what may play while the audio side says what is muted, so the
        // two are inverses.
        EXPECT_EQ(Audio().IsMute(), !c.payload);
        EXPECT_EQ(Music().mute(), !c.payload);
    } else {
        EXPECT_EQ(Sounds().playSFX, c.payload);
        EXPECT_EQ(Audio().SoundIsMute(), !c.payload);
        // Checks the switch by ear as well: the flags alone would not show that an effect really
        // starts or stays silent.
        Sounds().PlayBtnSound();
        NoteStartedEffects();
        EXPECT_EQ(started.size(), c.payload ? 1u : 0u);
    }
}

// The first two rows pair a name with the contrary payload, so code that went by the event's name
// would fail them.
INSTANTIATE_TEST_SUITE_P(
    Events, GameSoundsSwitchTest,
    ::testing::Values(SwitchCase{"MusicOnWithFalse", ProjectConst::OnSettingPanelMusicOn, false, true},
                      SwitchCase{"MusicOffWithTrue", ProjectConst::OnSettingPanelMusicOff, true, true},
                      SwitchCase{"SfxOnWithTrue", ProjectConst::OnSettingPanelSFXOn, true, false},
                      SwitchCase{"SfxOffWithFalse", ProjectConst::OnSettingPanelSFXOff, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSoundsTest, AClipMissingFromTheTableIsReportedOnceAndPlaysNothing) {
    GameConfigManager::Instance()->GameAudioConfig->audioClipDict.erase("button");
    RunUntil(2.1);
    // Capturing begins only now, so messages from start-up are not counted.
    Engine::ScopedLogCapture log;
    Sounds().PlayBtnSound();
    Sounds().PlayBtnSound();
    NoteStartedEffects();
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GameAudioManager: the sound table has no clip \"button\""));
    // Two presses, one error: the missing name is reported the first time and then kept quiet.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "CorvoFramewrok:要播放的SoundClip为null"));
    // Another effect still plays, so one missing clip does not silence the rest.
    Sounds().PlaySwitchSound();
    NoteStartedEffects();
    EXPECT_EQ(StartedNames(), std::vector<std::string>{"switch"});
}

} // namespace
