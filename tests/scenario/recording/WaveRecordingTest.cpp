// Plays a scripted minute of the real game, paced to the wall clock, into OpenAL's wave
// backend, then finds each expected sound in the recording by matching it against its clip.
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "src/Scripts/HexSpawner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sndfile.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRateHz = 44100;
constexpr double kMusicStartSeconds = 2.0; // the settings are read two seconds after start
// The recording's clock runs from the device opening, a little before the first frame, so
// times are compared after lining the recording up on the music's start. A sound reaches
// OpenAL when its frame's work is done, which in the debug build can take a tenth of a second
// on a confirmation; hence the allowance. The window is narrower than the 0.3 s between
// tray tiles, so each landing is matched against its own sound.
constexpr double kToleranceSeconds = 0.2;
// A clip over the music matches 0.65 to 1 where it plays; where it does not, under 0.1.
constexpr double kMinimumMatch = 0.5;

using Signal = std::vector<float>;

// One script line at a game time, and the clip it should sound, if any.
struct Step {
    double seconds;
    std::string command;
    std::string clip;
    double soundAfterSeconds = 0.0; // the clip sounds this long after the command starts
};

constexpr double kFrameSeconds = 1.0 / 60.0;
// A swipe of the tray's tile, 0.1 s long: the turn, and its sound, come as the finger lifts.
constexpr double kSwipeSoundSeconds = 0.1 + 2 * kFrameSeconds;

// The game seconds a command itself takes: a tap is a frame down and a frame up, a drag its
// moves between them.
double CommandSeconds(const std::string& command) {
    if (command.rfind("drag ", 0) == 0) return 0.1 + 2 * kFrameSeconds;
    for (const char* tap : {"button ", "click ", "tapworld "})
        if (command.rfind(tap, 0) == 0) return 2 * kFrameSeconds;
    return 0.0;
}

const std::vector<Step>& MinuteOfPlay() {
    static const std::vector<Step> steps{
        // A first start: consent, login and the age check, before anything sounds.
        {0.3, "button UI_FirstInitialLoginAndPopup.agreeBtn", ""},
        {0.4, "button UI_FirstInitialLoginAndPopup.loginButton", ""},
        {0.9, "click AccountLoginScreen/Card/Account0", ""},
        {1.5, "click AgeComplianceScreen/Card/AdultBtn", ""},
        {3.0, "button UI_StartPanel.startGameBtn", "button"},
        {6.0, "tapworld 0 0 0", "button"}, // the slot at the origin
        // The start tutorial asks for three swipes before it lets the confirmation through.
        {7.5, "drag 270 560 330 560 0.1", "switch", kSwipeSoundSeconds},
        {8.3, "drag 330 560 270 560 0.1", "switch", kSwipeSoundSeconds},
        {9.1, "drag 270 560 330 560 0.1", "switch", kSwipeSoundSeconds},
        {10.0, "button UI_TilePlacePanel.checkBtn", "button"},
        {13.0, "tapworld 1 0 0", "button"},
        {15.0, "button UI_TilePlacePanel.checkBtn", "button"},
        {18.0, "tapworld 0.5 0 0.866", "button"},
        {20.0, "button UI_TilePlacePanel.checkBtn", "button"},
        {60.0, "quit", ""},
    };
    return steps;
}

// The tray, emptied by the third placement, is dealt three tiles at once that land one by one.
std::vector<double> TrayLandings(double lastConfirmSeconds) {
    std::vector<double> landings;
    for (int index = 0; index < HexSpawner::kTrayTileNum; ++index)
        landings.push_back(lastConfirmSeconds + HexSpawner::kTrayMoveSeconds * (index + 1));
    return landings;
}

std::string ScriptText() {
    std::string text;
    double now = 0.0;
    for (const Step& step : MinuteOfPlay()) {
        text += "wait " + std::to_string(step.seconds - now) + "\n" + step.command + "\n";
        now = step.seconds + CommandSeconds(step.command);
    }
    return text;
}

std::optional<Signal> ReadFirstChannel(const std::filesystem::path& file, int& rateHz) {
    SF_INFO info{};
    SNDFILE* in = sf_open(file.c_str(), SFM_READ, &info);
    if (!in) return std::nullopt;
    std::vector<float> frames(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(in, frames.data(), info.frames);
    sf_close(in);
    rateHz = info.samplerate;
    Signal first(static_cast<size_t>(info.frames));
    for (size_t i = 0; i < first.size(); ++i) first[i] = frames[i * info.channels];
    return first;
}

Signal ClipSignal(const std::string& fileName) {
    const auto clip = Engine::AudioClip::LoadFromFile(Engine::AssetDatabase::Root() / "sounds" / (fileName + ".ogg"));
    Signal signal;
    if (!clip) return signal;
    for (int16_t sample : clip->samples()) signal.push_back(static_cast<float>(sample) / 32768.0f);
    return signal;
}

// How alike the template and the recording are from the given sample on: 1 for the same
// shape at any loudness.
double Match(const Signal& pattern, const Signal& recording, long start) {
    if (start < 0 || start + static_cast<long>(pattern.size()) > static_cast<long>(recording.size())) return 0.0;
    double cross = 0.0, patternEnergy = 0.0, recordingEnergy = 0.0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const double a = pattern[i], b = recording[start + i];
        cross += a * b;
        patternEnergy += a * a;
        recordingEnergy += b * b;
    }
    return patternEnergy > 0.0 && recordingEnergy > 0.0 ? cross / std::sqrt(patternEnergy * recordingEnergy) : 0.0;
}

struct Found {
    double seconds = 0.0;
    double match = 0.0;
};

// The best start in [fromSeconds, toSeconds]: every 8th sample first, then around the best.
Found BestMatch(const Signal& pattern, const Signal& recording, double fromSeconds, double toSeconds) {
    constexpr long kCoarseStep = 8;
    const long from = std::lround(fromSeconds * kRateHz), to = std::lround(toSeconds * kRateHz);
    auto search = [&](long first, long last, long step) {
        Found best;
        for (long start = first; start <= last; start += step)
            if (const double match = Match(pattern, recording, start); match > best.match)
                best = {static_cast<double>(start) / kRateHz, match};
        return best;
    };
    const long coarse = std::lround(search(from, to, kCoarseStep).seconds * kRateHz);
    return search(std::max(from, coarse - kCoarseStep), std::min(to, coarse + kCoarseStep), 1);
}

class WaveRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("hexvale-recording-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(folder);
    }

    // Runs the game on the script; the recording is left in folder/play.wav.
    int Play() const {
        std::ofstream(folder / "alsoft.conf") << "[general]\ndrivers = wave\nfrequency = " << kRateHz
                                              << "\n[wave]\nfile = " << (folder / "play.wav").string() << "\n";
        std::ofstream(folder / "minute.txt") << ScriptText();
        const std::string command = "env ALSOFT_DRIVERS=wave ALSOFT_CONF='" + (folder / "alsoft.conf").string() +
                                    "' SDL_VIDEODRIVER=offscreen '" HEXVALE_GAME_BINARY
                                    "' --headless --realtime --seed 7 --data-dir '" + (folder / "data").string() +
                                    "' --script '" + (folder / "minute.txt").string() + "' > '" +
                                    (folder / "game.log").string() + "' 2>&1";
        return std::system(command.c_str());
    }

    std::filesystem::path folder;
};

TEST_F(WaveRecordingTest, AMinuteOfPlaySoundsTheMusicButtonsTurnAndTrayAtTheirTimes) {
    ASSERT_EQ(Play(), 0) << "see " << (folder / "game.log");
    int rateHz = 0;
    const std::optional<Signal> recording = ReadFirstChannel(folder / "play.wav", rateHz);
    ASSERT_TRUE(recording) << "no recording at " << (folder / "play.wav");
    ASSERT_EQ(rateHz, kRateHz);
    const double recordedSeconds = static_cast<double>(recording->size()) / kRateHz;
    EXPECT_GT(recordedSeconds, 59.0);

    // The track, lined up on three seconds of its steady middle near the first sound heard.
    // OpenAL may mix the track's first period at the silent starting volume, so the first
    // sound heard can come one period after the track began.
    const auto firstSound = std::find_if(recording->begin(), recording->end(), [](float s) { return s != 0.0f; });
    ASSERT_NE(firstSound, recording->end()) << "the recording is silent";
    const double firstHeard = static_cast<double>(firstSound - recording->begin()) / kRateHz;
    const Signal track = ClipSignal("music02");
    ASSERT_FALSE(track.empty());
    constexpr double kTrackFrom = 30.0;
    const Signal middle(track.begin() + std::lround(kTrackFrom * kRateHz),
                        track.begin() + std::lround((kTrackFrom + 3.0) * kRateHz));
    const Found music = BestMatch(middle, *recording, firstHeard + kTrackFrom - 0.1, firstHeard + kTrackFrom + 0.01);
    const double musicStart = music.seconds - kTrackFrom;
    std::printf("music: the track starts %.3f s into the recording (first heard at %.3f s), match %.3f\n",
                musicStart, firstHeard, music.match);
    EXPECT_GT(music.match, 0.95);
    // Nothing before it: the recording began before the first frame, so a sound of the first
    // two seconds of play would lie before this.
    EXPECT_GE(musicStart, kMusicStartSeconds);
    EXPECT_LT(musicStart, kMusicStartSeconds + 3.0) << "the game took too long to start";
    EXPECT_TRUE(std::all_of(recording->begin(), recording->begin() + std::lround(musicStart * kRateHz),
                            [](float s) { return s == 0.0f; }));
    const double offset = musicStart - kMusicStartSeconds; // recording time minus game time

    struct Expected {
        std::string clip;
        double gameSeconds;
    };
    std::vector<Expected> expected;
    for (const Step& step : MinuteOfPlay())
        if (!step.clip.empty()) expected.push_back({step.clip, step.seconds + step.soundAfterSeconds});
    for (double landing : TrayLandings(20.0)) expected.push_back({"TileStack", landing});

    for (const Expected& sound : expected) {
        SCOPED_TRACE(sound.clip + " at " + std::to_string(sound.gameSeconds) + " s");
        const Signal pattern = ClipSignal(sound.clip);
        ASSERT_FALSE(pattern.empty());
        const double at = sound.gameSeconds + offset;
        const Found found = BestMatch(pattern, *recording, at - kToleranceSeconds, at + kToleranceSeconds);
        std::printf("%-9s game %6.2f s: found %+.3f s off, match %.2f\n", sound.clip.c_str(), sound.gameSeconds,
                    found.seconds - at, found.match);
        EXPECT_GT(found.match, kMinimumMatch);
    }
}

} // namespace
