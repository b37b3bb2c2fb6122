/*
 * Drives an AudioSource by hand-stepped frames and checks its state, playback clock and one-shots.
 * Most tests run twice, once with the default output device and once with none, because the clock
 * must advance the same way whether or not anything can be heard. The fixture opens the device,
 * then builds a speaker object with a one-second clip, and takes them down in the opposite order.
 * The last tests look at the device itself, whose state is static and is therefore closed after
 * use.
 */
#include "engine/audio/AudioSource.h"
#include "tests/RowName.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <cstdlib>
#include <string_view>
#include <tuple>

using namespace Engine;
using EngineTest::StepFrame;

namespace {

// The same behaviour is expected with an output device (the null driver under CTest) and
// with none at all.
enum class DeviceMode { Default, Missing };

std::string DeviceModeName(DeviceMode mode) {
    return mode == DeviceMode::Default ? "Default" : "Missing";
}

// Null asks for the default device. The other name matches no device, so opening fails; the result
// is ignored because a source has to work either way.
void OpenDevice(DeviceMode mode) {
    AudioDevice::Open(mode == DeviceMode::Default ? nullptr : "hexvale: no such device");
}

class AudioSourceFixture : public EngineTest::WorldTest {
protected:
    // Kept out of SetUp because the mode comes from the test's parameter, and the two derived
    // fixtures have different parameter types.
    void StartWorld(DeviceMode mode) {
        OpenDevice(mode);
        clip_ = MakeClip(1.0);
        object_ = GameObject::Create("Speaker");
        source_ = object_->AddComponent<AudioSource>();
        source_->SetClip(clip_);
    }
    void TearDown() override {
        // The world goes first, so that the sources are gone before the test's clip is released
        // and the device closes under them.
        WorldTest::TearDown();
        clip_.reset();
        AudioDevice::Close();
    }
    // Silence of the given length at 1000 Hz, so lengths are exact.
    static std::shared_ptr<AudioClip> MakeClip(double seconds) {
        return AudioClip::FromSamples("beep", std::vector<int16_t>(static_cast<size_t>(seconds * 1000.0)), 1,
                                      1000);
    }
    // 0.25 is exact in binary, so sums of frames can be compared without a tolerance: two frames
    // are 0.5, and four are the whole clip.
    static void StepFrames(int count, double seconds = 0.25) {
        for (int i = 0; i < count; ++i)
            StepFrame(seconds);
    }

    std::shared_ptr<AudioClip> clip_;
    GameObject* object_ = nullptr;
    AudioSource* source_ = nullptr;
};

class AudioSourceTest : public AudioSourceFixture, public ::testing::WithParamInterface<DeviceMode> {
protected:
    void SetUp() override {
        AudioSourceFixture::SetUp();
        StartWorld(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceTest,
                         ::testing::Values(DeviceMode::Default, DeviceMode::Missing),
                         [](const auto& info) { return DeviceModeName(info.param); });

TEST_P(AudioSourceTest, PauseHoldsTheClockAndUnPauseResumesIt) {
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    StepFrames(2);
    EXPECT_DOUBLE_EQ(source_->time(), 0.5);

    source_->Pause();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(source_->state(), AudioSource::State::Paused);
    // These two frames pass while the source is paused and must not count. After UnPause a single
    // frame takes the clock from 0.5 to 0.75.
    StepFrames(2);
    EXPECT_DOUBLE_EQ(source_->time(), 0.5);

    source_->UnPause();
    EXPECT_TRUE(source_->isPlaying());
    StepFrames(1);
    EXPECT_DOUBLE_EQ(source_->time(), 0.75);

    source_->Stop();
    EXPECT_EQ(source_->state(), AudioSource::State::Stopped);
    EXPECT_DOUBLE_EQ(source_->time(), 0.0);
    source_->UnPause();
    EXPECT_FALSE(source_->isPlaying()) << "UnPause only resumes a paused source";
}

TEST_P(AudioSourceTest, PlayRestartsARunningClipButStartsAStoppedOneWhereItWasSeeked) {
    source_->Play();
    StepFrames(2);
    source_->Play();
    // Play on a running source starts over from zero. On a stopped one it keeps the position set
    // by SetTime: seeking to 0.5 and playing one frame gives 0.75.
    EXPECT_DOUBLE_EQ(source_->time(), 0.0);

    source_->Stop();
    source_->SetTime(0.5);
    source_->Play();
    StepFrames(1);
    EXPECT_DOUBLE_EQ(source_->time(), 0.75);

    // The range for a seek is 0 to the clip's length, both ends included, so 7.0 becomes 1.0 and
    // -1.0 becomes 0.
    source_->SetTime(7.0);
    EXPECT_DOUBLE_EQ(source_->time(), 1.0) << "seeks clamp to the clip";
    source_->SetTime(-1.0);
    EXPECT_DOUBLE_EQ(source_->time(), 0.0);
}

TEST_P(AudioSourceTest, ClockRunsOnUnscaledTime) {
    // With a scale of 0 the scaled time stands still, so a clock running on it would stay at 0
    // instead of reaching 0.5.
    Time::SetTimeScale(0.0f);
    source_->Play();
    StepFrames(2);
    // The time scale is global, so it is put back before anything else runs.
    Time::SetTimeScale(1.0f);
    EXPECT_DOUBLE_EQ(source_->time(), 0.5);
}

TEST_P(AudioSourceTest, DisablingOrDeactivatingStopsTheSound) {
    source_->Play();
    StepFrames(1);
    source_->SetEnabled(false);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_DOUBLE_EQ(source_->time(), 0.0);

    // Capturing starts only here, so the warning must come from the Play on the disabled source.
    ScopedLogCapture log;
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled"));

    source_->SetEnabled(true);
    source_->Play();
    // The component itself stays enabled; switching off its object has to stop the sound as well.
    object_->SetActive(false);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_P(AudioSourceTest, DestroyingAPlayingSourceIsClean) {
    source_->Play();
    source_->PlayOneShot(clip_);
    // The raw pointers are no use after the destruction, so this Ref is what tells whether the
    // source is gone. A clip and a one-shot are both running at that moment.
    Ref<AudioSource> ref(source_);
    Object::Destroy(object_);
    StepFrames(1);
    EXPECT_FALSE(ref);
}

TEST_P(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectActivates) {
    GameObject* later = GameObject::Create("Later");
    // Inactive before the component is added, so that the source cannot wake up before its clip
    // and playOnAwake are set.
    later->SetActive(false);
    auto* source = later->AddComponent<AudioSource>();
    source->SetClip(clip_);
    source->playOnAwake = true;
    EXPECT_FALSE(source->isPlaying());
    later->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_P(AudioSourceTest, PlayWithoutAClipWarnsAndStaysStopped) {
    source_->SetClip(nullptr);
    ScopedLogCapture log;
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "without a clip"));
}

TEST_P(AudioSourceTest, OneShotsPlayAlongsideAndEndWithTheirClip) {
    // Half a second is two frames: the one-shot still counts after the first and is gone after the
    // second.
    source_->PlayOneShot(MakeClip(0.5), 0.5f);
    EXPECT_EQ(source_->oneShotCount(), 1);
    EXPECT_FALSE(source_->isPlaying()) << "a one-shot is not the source's clip";
    StepFrames(1);
    EXPECT_EQ(source_->oneShotCount(), 1);
    StepFrames(1);
    EXPECT_EQ(source_->oneShotCount(), 0);

    source_->PlayOneShot(MakeClip(0.5));
    // Stop ends the one-shots too, not just the source's own clip.
    source_->Stop();
    EXPECT_EQ(source_->oneShotCount(), 0);
}

TEST_P(AudioSourceTest, ChangingTheClipStopsPlayback) {
    source_->Play();
    StepFrames(1);
    // The clock stood at 0.25; a new clip must not take over that position.
    source_->SetClip(MakeClip(2.0));
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_DOUBLE_EQ(source_->time(), 0.0);
}

// Frames of 0.25 s over a one-second clip.
struct PlaybackCase {
    const char* label;
    float pitch;
    bool loop;
    int frames;
    bool expectPlaying;
    // Position within the clip, not time passed: pitch scales it, and it returns to 0 when the
    // clip ends.
    double expectTimeSeconds;
};

class AudioSourcePlaybackTest : public AudioSourceFixture,
                                public ::testing::WithParamInterface<std::tuple<DeviceMode, PlaybackCase>> {
protected:
    void SetUp() override {
        AudioSourceFixture::SetUp();
        StartWorld(std::get<0>(GetParam()));
    }
};

TEST_P(AudioSourcePlaybackTest, EndsOrWrapsAtTheClipsLength) {
    const PlaybackCase& c = std::get<1>(GetParam());
    source_->SetPitch(c.pitch);
    source_->SetLoop(c.loop);
    source_->Play();
    // Each frame moves the clock by 0.25 times the pitch. Four frames at pitch 1 land exactly on
    // 1.0, which already counts as the end. Five looped frames make 1.25 and wrap to 0.25, two at
    // double pitch reach 1.0, and four at half pitch reach only 0.5.
    StepFrames(c.frames);
    EXPECT_EQ(source_->isPlaying(), c.expectPlaying);
    EXPECT_NEAR(source_->time(), c.expectTimeSeconds, 1e-9);
}

// Combine pairs both device modes with each of the five cases, which gives ten tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSourcePlaybackTest,
    ::testing::Combine(::testing::Values(DeviceMode::Default, DeviceMode::Missing),
                       ::testing::Values(PlaybackCase{"BeforeTheEnd", 1.0f, false, 3, true, 0.75},
                                         PlaybackCase{"AtTheEnd", 1.0f, false, 4, false, 0.0},
                                         PlaybackCase{"LoopWraps", 1.0f, true, 5, true, 0.25},
                                         PlaybackCase{"DoublePitchEndsEarly", 2.0f, false, 2, false, 0.0},
                                         PlaybackCase{"HalfPitchRunsLonger", 0.5f, false, 4, true, 0.5})),
    [](const auto& info) {
        // The mode comes first because a case label alone would occur twice, for example
        // "Missing_LoopWraps" and "Default_LoopWraps".
        return DeviceModeName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).label;
    });

struct ClampCase {
    float input;
    float expectVolume;
    float expectBlend;
    float expectPitch;
};

// Derives from WorldTest directly: the settings are checked without playing, so no clip is made
// and no device is opened here.
class AudioSourceClampTest : public EngineTest::WorldTest, public ::testing::WithParamInterface<ClampCase> {};

// The same input goes to all three setters, whose ranges differ: volume and blend stop at 0 and 1,
// pitch at its own limits. So 1.7 becomes 1 for the first two but stays 1.7 as a pitch.
TEST_P(AudioSourceClampTest, SettingsStayInRange) {
    const ClampCase& c = GetParam();
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetVolume(c.input);
    source->SetSpatialBlend(c.input);
    source->SetPitch(c.input);
    EXPECT_FLOAT_EQ(source->volume(), c.expectVolume);
    EXPECT_FLOAT_EQ(source->spatialBlend(), c.expectBlend);
    EXPECT_FLOAT_EQ(source->pitch(), c.expectPitch);
    source->SetMute(true);
    EXPECT_TRUE(source->mute());
    EXPECT_FLOAT_EQ(source->volume(), c.expectVolume) << "mute leaves the volume alone";
}

// Test names allow no dots or minus signs, so the input is spelled out: -0.5 becomes "minus0p5"
// and 1.7 becomes "1p7".
INSTANTIATE_TEST_SUITE_P(Values, AudioSourceClampTest,
                         ::testing::Values(ClampCase{-0.5f, 0.0f, 0.0f, AudioSource::kMinPitch},
                                           ClampCase{0.3f, 0.3f, 0.3f, 0.3f},
                                           ClampCase{1.7f, 1.0f, 1.0f, 1.7f},
                                           ClampCase{9.0f, 1.0f, 1.0f, AudioSource::kMaxPitch}),
                         [](const auto& info) { return TestRows::RowName(TestRows::Number(info.param.input)); });

TEST(AudioDeviceTest, MissingDeviceIsReportedOnceAndTheGameRunsSilent) {
    ScopedLogCapture log;
    EXPECT_FALSE(AudioDevice::Open("hexvale: no such device"));
    // The failed open is remembered: asking again returns false without another attempt being
    // reported, so the warning count below stays at one.
    EXPECT_FALSE(AudioDevice::EnsureOpen());
    EXPECT_FALSE(AudioDevice::EnsureOpen());
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "running silent"));
    // Clears the remembered failure, which would otherwise carry over to later tests in the same
    // process.
    AudioDevice::Close();
}

TEST(AudioDeviceTest, NullDriverOpensAWorkingDevice) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // The null check comes first because a string_view must not be built from a null pointer.
    // Without the null driver the outcome would depend on the machine's sound hardware, so the
    // test is skipped.
    if (!drivers || std::string_view(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    EXPECT_TRUE(AudioDevice::EnsureOpen());
    EXPECT_TRUE(AudioDevice::IsOpen());
    AudioDevice::Close();
}

} // namespace
