/*
 * Checks how audio clips are made, both from samples in memory and from sound files on disk. Clips
 * keep 16-bit interleaved samples, so the tests compare converted floats and the contents of a
 * written WAV with exact integers. Bad layouts and unreadable files must give null and a logged
 * error naming the clip or the file. The file tests write their input with libsndfile or a plain
 * stream into a folder of their own.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>
#include <vector>

using namespace Engine;

namespace {

// A scratch folder per test, removed afterwards.
class AudioClipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name together keep the folders apart, even when several
        // tests run at once in separate processes.
        folder_ = std::filesystem::temp_directory_path() /
                  ("hexvale-audio-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Writes 16-bit PCM; interleaved holds one sample per channel for each frame in turn, so its
    // size should be a multiple of channels.
    std::filesystem::path WriteWav(const std::string& fileName, const std::vector<int16_t>& interleaved,
                                   int channels, int sampleRateHz) {
        const std::filesystem::path path = folder_ / fileName;
        SF_INFO info{};
        info.channels = channels;
        info.samplerate = sampleRateHz;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        // EXPECT with an early return, because ASSERT can be used only in functions that return
        // void. The caller then fails when it loads the missing file.
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        if (!file) return path;
        // sf_writef_short counts frames, not samples: 8820 stereo samples are 4410 frames.
        sf_writef_short(file, interleaved.data(), static_cast<sf_count_t>(interleaved.size()) / channels);
        // Closing completes the file, so it has to happen before the clip is read back.
        sf_close(file);
        return path;
    }

    std::filesystem::path folder_;
};

TEST(AudioClipTest, FromFloatSamplesKnowsItsLayoutAndLength) {
    const std::vector<float> stereo(2 * 11025, 0.25f); // half a second at 22050 Hz
    auto clip = AudioClip::FromSamples("chime", stereo, 2, 22050);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "chime");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRateHz(), 22050);
    // A frame is one sample for every channel: 22050 floats over 2 channels make 11025 frames, and
    // at 22050 Hz that lasts 0.5 s.
    EXPECT_EQ(clip->frameCount(), 11025);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 0.5);
}

TEST(AudioClipTest, FloatSamplesConvertWithClamping) {
    const std::vector<float> samples{0.0f, 0.5f, -1.0f, 1.0f, 3.0f, -3.0f};
    auto clip = AudioClip::FromSamples("tones", samples, 1, 8000);
    ASSERT_NE(clip, nullptr);
    // The scale is 32767 on both sides, so -1.0 gives -32767 and not -32768. 0.5 gives 16383.5,
    // which rounds to 16384, and 3.0 and -3.0 are clamped to the ends.
    EXPECT_EQ(clip->samples(), (std::vector<int16_t>{0, 16384, -32767, 32767, 32767, -32767}));
}

struct BadLayout {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    size_t sampleCount;
    int channels;
    int sampleRateHz;
};

class AudioClipBadLayoutTest : public ::testing::TestWithParam<BadLayout> {};

TEST_P(AudioClipBadLayoutTest, IsRefusedWithAnError) {
    const BadLayout& layout = GetParam();
    ScopedLogCapture log;
    // The samples are all zero; only their number matters. Five samples for two channels would
    // leave half a frame over.
    auto clip = AudioClip::FromSamples("bad", std::vector<int16_t>(layout.sampleCount), layout.channels,
                                       layout.sampleRateHz);
    EXPECT_EQ(clip, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "audio clip 'bad'"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, AudioClipBadLayoutTest,
                         ::testing::Values(BadLayout{"NoChannels", 4, 0, 44100}, BadLayout{"NoRate", 4, 1, 0},
                                           BadLayout{"OddSamplesForStereo", 5, 2, 44100}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AudioClipFileTest, LoadsAWavWrittenByLibsndfile) {
    std::vector<int16_t> samples;
    for (int frame = 0; frame < 4410; ++frame) { // 0.1 s of stereo at 44100 Hz
        samples.push_back(static_cast<int16_t>(frame));
        // The right channel mirrors the left, so swapped or merged channels would show in the
        // comparison. The largest value, 4409, fits in 16 bits.
        samples.push_back(static_cast<int16_t>(-frame));
    }
    const auto path = WriteWav("tap.wav", samples, 2, 44100);

    auto clip = AudioClip::LoadFromFile(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "tap");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRateHz(), 44100);
    // 0.1 has no exact binary form, so the length is compared with a tolerance.
    EXPECT_NEAR(clip->lengthSeconds(), 0.1, 1e-9);
    EXPECT_EQ(clip->samples(), samples);
}

TEST_F(AudioClipFileTest, MissingFileIsAnErrorNamingThePath) {
    ScopedLogCapture log;
    const auto path = folder_ / "absent.wav";
    EXPECT_EQ(AudioClip::LoadFromFile(path), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, path.string()));
}

TEST_F(AudioClipFileTest, FileThatIsNotSoundIsAnError) {
    const auto path = folder_ / "broken.wav";
    // The text starts with the real RIFF tag, so looking at the first four bytes alone would not
    // be enough to refuse it.
    std::ofstream(path) << "RIFF this is not really a wave file";
    ScopedLogCapture log;
    EXPECT_EQ(AudioClip::LoadFromFile(path), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.wav"));
}

} // namespace
