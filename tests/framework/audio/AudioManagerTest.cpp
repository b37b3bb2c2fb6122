/*
 * Plays generated silent clips through the audio manager on a real device and reads the results
 * back from the audio sources. Short sounds get players from pools that grow when all are busy,
 * while music, background sound and voice have one source each. The tests move time on by giving a
 * fixed step to each frame, which lets them look just before and just after a player is freed or a
 * fade turns. Two parameterised suites cover missing arguments and the music's fade timeline.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "src/CorvoStudio/Frame/02_Manager/08_Audio/AudioManager.h"
#include "tests/framework/FrameworkTestSupport.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

using CorvoStudio::Frame::_02_Manager::AudioManager;
using Engine::AudioSource;
using Engine::GameObject;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// Silence of an exact length: 1000 samples a second.
std::shared_ptr<Engine::AudioClip> MakeClip(double seconds, const char* name = "clip") {
    // New vector elements are zero, which is silence. The length is a count of samples, so 0.5 s
    // gives 500 of them.
    return Engine::AudioClip::FromSamples(name, std::vector<int16_t>(static_cast<size_t>(seconds * 1000.0)), 1, 1000);
}

// The audio manager on the game root of a loaded scene, initialised as GameRoot does, with
// the output on the process's default device (OpenAL's null backend under CTest).
class AudioManagerTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Closes a device left open by an earlier test, so the check below speaks for the one that
        // this set-up opens.
        Engine::AudioDevice::Close();
        scene = FrameworkTest::LoadFrameworkScene();
        audio = scene.root->AddComponent<AudioManager>();
        audio->Init();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // device.
        ASSERT_TRUE(Engine::AudioDevice::IsOpen()) << "these tests play through a real OpenAL backend";
        RunFrames(1);
    }
    void TearDown() override {
        FrameworkFixture::TearDown();
        // Comes after the base teardown, so the device outlasts the scene whose sources play
        // through it.
        Engine::AudioDevice::Close();
    }

    static void RunSeconds(double seconds) {
        // Rounding matters: 0.7 s should be 42 frames, but the division may land just below 42 and
        // a plain cast would then drop a frame.
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds / kFrameSeconds)); ++frame)
            Engine::FrameLoop::RunFrame(kFrameSeconds);
    }
    GameObject* Pool(const char* path) const { return GameObject::Find(std::string("GameRoot/") + path); }
    AudioSource* Bgm() const { return audio->BgmAudioSource(); }
    // This source is reached through its scene object, which exists only after Init; before that
    // the lookup would give null and the call would fail.
    AudioSource* Bgs() const { return Pool("BGSController")->GetComponent<AudioSource>(); }
    AudioSource* Voice() const { return Pool("VoiceController")->GetComponent<AudioSource>(); }

    FrameworkTest::FrameworkScene scene;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, InitLaysOutTheChannelObjectsUnderTheManager) {
    // The flag is the expected looping: music and background sound repeat, while voice plays once.
    const std::vector<std::pair<const char*, bool>> channels{
        {"BGMController", true}, {"BGSController", true}, {"VoiceController", false}};
    for (const auto& [name, loops] : channels) {
        SCOPED_TRACE(name);
        ASSERT_NE(Pool(name), nullptr);
        const AudioSource* source = Pool(name)->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->loop(), loops);
        EXPECT_FALSE(source->playOnAwake);
    }
    for (const char* pool : {"SoundController/soundPool2D", "SoundController/soundPool3D", "MSController"})
        EXPECT_NE(Pool(pool), nullptr) << pool;
    EXPECT_EQ(Bgm(), Pool("BGMController")->GetComponent<AudioSource>());
}

TEST_F(AudioManagerTest, SoundsInOneFrameTakeTwoPlayersAndAFreedPlayerIsReusedInChildOrder) {
    const auto clip = MakeClip(0.5);
    audio->PlaySound(clip);
    // The first player is still busy with the sound from the line above, so the pool has to add a
    // second one in the same frame.
    audio->PlaySound(clip);
    GameObject* pool = Pool("SoundController/soundPool2D");
    ASSERT_EQ(pool->transform()->childCount(), 2);
    ASSERT_EQ(audio->Sound2DPlayers().size(), 2u);
    AudioSource* first = audio->Sound2DPlayers()[0].Get();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(audio->Sound2DPlayers()[1]->isPlaying());
    EXPECT_EQ(first->gameObject()->name(), "soundClip2D");

    RunSeconds(0.7); // the sounds are over, but a player is looked at only once a second
    EXPECT_TRUE(first->gameObject()->activeSelf());
    // Brings the time to 1.1 s, past the check at 1 s, where both players are found finished and
    // are switched off.
    RunSeconds(0.4);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(audio->Sound2DPlayers()[1]->gameObject()->activeSelf());

    audio->PlaySound(clip);
    // Both players were free, so nothing is added. The first child is taken and the second stays
    // inactive.
    EXPECT_EQ(pool->transform()->childCount(), 2);
    EXPECT_EQ(audio->Sound2DPlayers().size(), 2u);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(audio->Sound2DPlayers()[1]->gameObject()->activeSelf());
}

TEST_F(AudioManagerTest, ABusyPoolGrowsAndAPlayerStaysBusyUntilItsSoundEnds) {
    const auto longClip = MakeClip(2.5);
    audio->PlaySound(longClip);
    RunSeconds(1.5);
    // At the 1 s check the long clip was still playing, so its player is not free at 1.5 s and
    // this sound needs another.
    audio->PlaySound(MakeClip(0.2));
    ASSERT_EQ(audio->Sound2DPlayers().size(), 2u);
    RunSeconds(1.6); // the long sound ended at 2.5 s; its check at 3 s frees it
    EXPECT_FALSE(audio->Sound2DPlayers()[0]->gameObject()->activeSelf());
}

TEST_F(AudioManagerTest, ThreeDSoundsStandAtTheTargetAndGoBackToThePoolOrigin) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({1.0f, 2.0f, 3.0f});
    // One call takes a target object and the other a plain position; both must put the player at
    // the given point.
    audio->Play3DSound(MakeClip(0.3), target);
    audio->Play3DSound(MakeClip(0.3), glm::vec3(-4.0f, 0.0f, 5.0f));
    ASSERT_EQ(audio->Sound3DPlayers().size(), 2u);
    const AudioSource* atTarget = audio->Sound3DPlayers()[0].Get();
    EXPECT_EQ(atTarget->transform()->localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(audio->Sound3DPlayers()[1]->transform()->localPosition(), glm::vec3(-4.0f, 0.0f, 5.0f));
    EXPECT_EQ(atTarget->spatialBlend(), 1.0f);
    EXPECT_EQ(atTarget->gameObject()->name(), "soundClip3D");
    RunSeconds(1.1);
    EXPECT_FALSE(atTarget->gameObject()->activeSelf());
    // A freed player goes back to the origin, so no old position is left on it while it waits.
    EXPECT_EQ(atTarget->transform()->localPosition(), glm::vec3(0.0f));
}

// The call receives the manager as an argument because the cases are built before any fixture
// exists. The message is the exact text expected in the log, odd spelling included.
struct NullCase {
    const char* name;
    std::function<void(AudioManager&)> play;
    const char* message;
};
// GoogleTest uses this to print a case by name; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const NullCase& c, std::ostream* os) { *os << c.name; }

class AudioManagerNullTest : public AudioManagerTest, public ::testing::WithParamInterface<NullCase> {};

TEST_P(AudioManagerNullTest, LogsItsTextAndChangesNothing) {
    const auto music = MakeClip(5.0, "music");
    audio->PlayBGM(music);
    // The capture starts after the music does, so only the call under test can add lines.
    Engine::ScopedLogCapture log;
    GetParam().play(*audio);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, GetParam().message)) << GetParam().message;
    // Exactly one warning, even when clip and target are both null: the clip is checked first and
    // its message ends the matter.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(audio->Sound2DPlayers().empty());
    EXPECT_TRUE(audio->Sound3DPlayers().empty());
    EXPECT_TRUE(audio->MsPlayers().empty());
    // The music started beforehand must go on playing, which shows that a null clip does not cut
    // off the current one, not even through PlayBGM.
    EXPECT_EQ(Bgm()->clip(), music);
    EXPECT_TRUE(Bgm()->isPlaying());
    EXPECT_EQ(Bgs()->clip(), nullptr);
}

// The last argument names each test after its case, so the names must be unique and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    MissingClipOrTarget, AudioManagerNullTest,
    ::testing::Values(
        NullCase{"PlaySound", [](AudioManager& a) { a.PlaySound(nullptr); }, "CorvoFramewrok:要播放的SoundClip为null"},
        NullCase{"Play3DSoundAtTarget", [](AudioManager& a) { a.Play3DSound(nullptr, GameObject::Create("T")); },
                 "CorvoFramewrok:要播放的SoundClip为null"},
        NullCase{"Play3DSoundAtNoTarget", [](AudioManager& a) { a.Play3DSound(MakeClip(1.0), nullptr); },
                 "CorvoFramewrok:要播放的位置(target)为null"},
        NullCase{"Play3DSoundClipFirst", [](AudioManager& a) { a.Play3DSound(nullptr, nullptr); },
                 "CorvoFramewrok:要播放的SoundClip为null"},
        NullCase{"Play3DSoundAtPosition", [](AudioManager& a) { a.Play3DSound(nullptr, glm::vec3(1.0f)); },
                 "CorvoFramewrok:要播放的SoundClip为null"},
        NullCase{"PlayBGM", [](AudioManager& a) { a.PlayBGM(nullptr); }, "Clip 资源为Null"},
        NullCase{"PlayBGS", [](AudioManager& a) { a.PlayBGS(nullptr); }, "CorvoFramework: 要播放的clip为null"},
        NullCase{"PlayMS", [](AudioManager& a) { a.PlayMS(nullptr); }, "CorvoFramework: 要播放的clip为null"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, ChannelVolumesAreTheirOwnTimesTheGlobalVolume) {
    audio->PlayBGM(MakeClip(5.0));
    audio->PlaySound(MakeClip(5.0));
    audio->Play3DSound(MakeClip(5.0), glm::vec3(0.0f));
    audio->PlayMS(MakeClip(5.0));
    audio->SOUNDVolume(0.5f);
    audio->MSVolume(0.8f);
    audio->BGMVolume(0.6f);
    audio->BGSVolume(0.3f);
    audio->VOICEVolume(0.9f);
    // Set last, while players already exist, so it must reach them at once and not just later
    // ones. For example, sound at 0.5 times 0.5 gives 0.25, and the music at 0.6 gives 0.3.
    audio->GlobalVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->Sound2DPlayers()[0]->volume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->Sound3DPlayers()[0]->volume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->MsPlayers()[0]->volume(), 0.4f);
    EXPECT_FLOAT_EQ(Bgm()->volume(), 0.3f);
    // Background sound and voice have no clip here, yet their sources take the new volume too.
    EXPECT_FLOAT_EQ(Bgs()->volume(), 0.15f);
    EXPECT_FLOAT_EQ(Voice()->volume(), 0.45f);
    // A new player starts at the product too.
    audio->PlaySound(MakeClip(1.0));
    EXPECT_FLOAT_EQ(audio->Sound2DPlayers()[1]->volume(), 0.25f);
}

TEST_F(AudioManagerTest, EachMuteFlagCoversItsOwnPlayers) {
    audio->PlayBGM(MakeClip(5.0));
    audio->PlaySound(MakeClip(5.0));
    audio->SoundIsMute(true);
    // One sound began before the flag was set, and this one and the next two begin after it. All
    // must be muted, so the flag has to reach running players and also apply to new ones.
    audio->PlaySound(MakeClip(5.0));
    audio->Play3DSound(MakeClip(5.0), glm::vec3(0.0f));
    audio->PlayMS(MakeClip(5.0));
    // The sound flag covers the 2D, 3D and MS lists alike, and the music is left out.
    for (const auto* list : {&audio->Sound2DPlayers(), &audio->Sound3DPlayers(), &audio->MsPlayers()})
        for (const auto& player : *list) EXPECT_TRUE(player->mute());
    EXPECT_FALSE(Bgm()->mute());

    audio->SoundIsMute(false);
    for (const auto* list : {&audio->Sound2DPlayers(), &audio->Sound3DPlayers(), &audio->MsPlayers()})
        for (const auto& player : *list) EXPECT_FALSE(player->mute());

    audio->IsMute(true);
    EXPECT_TRUE(Bgm()->mute());
    EXPECT_TRUE(Bgs()->mute());
    EXPECT_TRUE(Voice()->mute());
    // IsMute reaches the three channel sources but not the pooled players, which follow
    // SoundIsMute.
    EXPECT_FALSE(audio->Sound2DPlayers()[0]->mute());
}

TEST_F(AudioManagerTest, StopBgsLeavesTheMusicAlone) {
    const auto music = MakeClip(5.0);
    audio->PlayBGM(music);
    audio->PlayBGS(MakeClip(5.0));
    audio->StopBGS();
    // Stopping also removes the clip, so a null clip marks a channel with nothing to play.
    EXPECT_EQ(Bgs()->clip(), nullptr);
    EXPECT_EQ(Bgm()->clip(), music);
    EXPECT_TRUE(Bgm()->isPlaying());
    audio->StopBGM();
    EXPECT_EQ(Bgm()->clip(), nullptr);
    EXPECT_FALSE(Bgm()->isPlaying());
}

// The music's volume over time under PlayBGMWithFade(clip, 10, 10, 0.2, 0, false).
struct FadeCase {
    const char* name;
    double clipSeconds;
    // Times must rise, because the test advances by the difference from the entry before.
    std::vector<std::pair<double, float>> volumeAt; // seconds since the call, expected volume
};
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class AudioManagerFadeTest : public AudioManagerTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(AudioManagerFadeTest, FollowsTheTimeline) {
    audio->PlayBGMWithFade(MakeClip(GetParam().clipSeconds), 10.0f, 10.0f, 0.2f, 0.0f, false);
    double now = 0.0;
    for (const auto& [seconds, expected] : GetParam().volumeAt) {
        // Runs only the part not yet covered: going from 2.5 to 5.0 s takes another 150 frames.
        RunSeconds(seconds - now);
        now = seconds;
        // A fade of 0.2 over 10 s moves about 0.00033 a frame, so the tolerance allows roughly 12
        // frames of lag.
        EXPECT_NEAR(Bgm()->volume(), expected, 0.004f) << "at " << seconds << " s";
    }
    // The last time in each case lies half a second past the end of the clip, so a source still
    // playing would have to be looping.
    EXPECT_FALSE(Bgm()->isPlaying()); // played once, not looping
}

// The fade-out begins ten seconds before the clip ends. For 60 s that is at 50 s, so 55 s is
// halfway down from 0.2, at 0.1. For 15 s it is at 5 s, when the fade-in has reached 0.1; falling
// from there to 0 over ten seconds gives 0.075 at 7.5 s and 0.05 at 10 s.
INSTANTIATE_TEST_SUITE_P(
    Clips, AudioManagerFadeTest,
    ::testing::Values(
        FadeCase{"SixtySeconds",
                 60.0,
                 {{0.0, 0.0f}, {5.0, 0.1f}, {10.0, 0.2f}, {30.0, 0.2f}, {50.0, 0.2f}, {55.0, 0.1f}, {60.5, 0.0f}}},
        // The fade-out starts at 5 s from what the fade-in has reached, and wins from then on.
        FadeCase{"FifteenSeconds",
                 15.0,
                 {{2.5, 0.05f}, {5.0, 0.1f}, {7.5, 0.075f}, {10.0, 0.05f}, {12.5, 0.025f}, {15.5, 0.0f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, AFadeOfNoDurationLeavesTheVolumeAtZero) {
    audio->PlayBGMWithFade(MakeClip(20.0), 0.0f, 0.0f, 0.2f, 0.0f, false);
    RunSeconds(1.0);
    // With no fade time the volume does not jump to the 0.2 asked for; it stays at 0 while the
    // clip plays on silently.
    EXPECT_EQ(Bgm()->volume(), 0.0f);
    EXPECT_TRUE(Bgm()->isPlaying());
}

} // namespace
