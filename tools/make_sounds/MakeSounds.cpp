// Writes the game's sound clips into assets/sounds/ (or the folder given), all synthesised
// here: the seven effects and the music track, as mono Ogg Vorbis at 44.1 kHz.
//   build/debug/tools/make_sounds/make_sounds [FOLDER]
#include "tools/make_sounds/OggSerial.h"
#include "tools/make_sounds/Recipes.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sndfile.h>
#include <string>

namespace {

constexpr double kVorbisQuality = 0.6; // 0 (smallest) to 1 (best)
constexpr const char* kMusicFileName = "music02";
constexpr uint32_t kOggSerial = 0x48455856; // any fixed number keeps the output the same run to run

bool WriteClip(const std::filesystem::path& file, const Synth::Samples& samples) {
    SF_INFO info{};
    info.samplerate = Synth::kRateHz;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!out) {
        std::fprintf(stderr, "make_sounds: cannot write %s: %s\n", file.c_str(), sf_strerror(nullptr));
        return false;
    }
    double quality = kVorbisQuality;
    sf_command(out, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // In small blocks: the Vorbis encoder takes each block's working memory from the stack.
    constexpr size_t kBlockFrames = 4096;
    sf_count_t written = 0;
    for (size_t first = 0; first < samples.size(); first += kBlockFrames) {
        const auto count = static_cast<sf_count_t>(std::min(kBlockFrames, samples.size() - first));
        written += sf_writef_float(out, samples.data() + first, count);
    }
    sf_close(out);
    if (written != static_cast<sf_count_t>(samples.size())) {
        std::fprintf(stderr, "make_sounds: %s: wrote %lld of %zu frames\n", file.c_str(),
                     static_cast<long long>(written), samples.size());
        return false;
    }
    if (!FixOggSerial(file, kOggSerial)) {
        std::fprintf(stderr, "make_sounds: %s is not a readable Ogg file after writing\n", file.c_str());
        return false;
    }
    std::printf("make_sounds: %s (%.2f s)\n", file.c_str(), static_cast<double>(samples.size()) / Synth::kRateHz);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: make_sounds [FOLDER]\n");
        return 2;
    }
    const std::filesystem::path folder =
        argc == 2 ? std::filesystem::path(argv[1]) : std::filesystem::path(HEXVALE_SOURCE_DIR) / "assets" / "sounds";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool ok = true;
    for (const Recipe& recipe : EffectRecipes())
        ok = WriteClip(folder / (recipe.fileName + ".ogg"), recipe.make()) && ok;
    ok = WriteClip(folder / (std::string(kMusicFileName) + ".ogg"), MakeMusic()) && ok;
    return ok ? 0 : 1;
}
