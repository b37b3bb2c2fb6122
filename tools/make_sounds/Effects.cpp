#include "tools/make_sounds/Recipes.h"

#include <cmath>

using namespace Synth;

namespace {

// A soft wooden click: a short knock of noise over three low body modes.
Samples MakeButton() {
    Samples out = Silence(0.14);
    AddPartial(out, 0.0, 520.0, 0.35f, 0.05);
    AddPartial(out, 0.0, 1040.0, 0.55f, 0.03);
    AddPartial(out, 0.0, 2290.0, 0.18f, 0.012);
    Noise noise(7);
    BandPass knock;
    for (int i = 0; i < ToIndex(0.006); ++i)
        out[i] += 0.5f * knock.Process(noise.Next(), 1800.0, 1.5) * (1.0f - static_cast<float>(i) / ToIndex(0.006));
    SoftenEdges(out, 0.001);
    Normalise(out, 0.5f);
    return out;
}

// A tile settling on the tray: a lower, rounder wooden knock with a little rattle.
Samples MakeTileStack() {
    Samples out = Silence(0.3);
    AddPartial(out, 0.0, 196.0, 0.6f, 0.12);
    AddPartial(out, 0.0, 466.0, 0.4f, 0.07);
    AddPartial(out, 0.0, 988.0, 0.2f, 0.03);
    AddPartial(out, 0.035, 494.0, 0.12f, 0.05); // the small bounce
    Noise noise(11);
    BandPass thud;
    for (int i = 0; i < ToIndex(0.01); ++i)
        out[i] += 0.6f * thud.Process(noise.Next(), 700.0, 1.0) * (1.0f - static_cast<float>(i) / ToIndex(0.01));
    SoftenEdges(out, 0.001);
    Normalise(out, 0.6f);
    return out;
}

// A glassy tick for each turn of the offered tile.
Samples MakeSwitch() {
    Samples out = Silence(0.16);
    AddPartial(out, 0.0, NoteHz(100), 0.5f, 0.06);        // E7
    AddPartial(out, 0.0, NoteHz(100) * 1.5, 0.22f, 0.035);
    AddPartial(out, 0.0, NoteHz(100) * 2.0, 0.1f, 0.02);
    SoftenEdges(out, 0.001);
    Normalise(out, 0.35f);
    return out;
}

// A clear glass ping when a placed tile is picked for removal.
Samples MakeTilePoint() {
    Samples out = Silence(0.6);
    const double hz = NoteHz(91); // G6
    AddPartial(out, 0.0, hz, 0.5f, 0.45);
    AddPartial(out, 0.0, hz * 2.76, 0.16f, 0.18);
    AddPartial(out, 0.0, hz * 5.4, 0.06f, 0.07);
    AddRoom(out, 0.18f, 0.6);
    SoftenEdges(out, 0.002);
    Normalise(out, 0.45f);
    return out;
}

// Air sweeping past: band-passed noise whose centre rises and falls, swelling and fading.
Samples MakeWhoosh() {
    constexpr double kSeconds = 0.6;
    Samples out = Silence(kSeconds);
    Noise noise(23);
    BandPass band;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRateHz / kSeconds;
        const double centre = 350.0 + 1900.0 * std::sin(kPi * std::pow(t, 0.8));
        const double swell = std::pow(std::sin(kPi * std::pow(t, 0.6)), 2.0);
        out[i] = static_cast<float>(swell) * band.Process(noise.Next(), centre, 1.4);
    }
    Normalise(out, 0.5f);
    return out;
}

// A bright rising chime: four bell notes of a major chord in quick succession.
Samples MakeCollect() {
    Samples out = Silence(1.2);
    const int notes[] = {84, 88, 91, 96}; // C6 E6 G6 C7
    for (int index = 0; index < 4; ++index) {
        const double start = 0.07 * index;
        const double hz = NoteHz(notes[index]);
        AddPartial(out, start, hz, 0.5f, 0.8);
        AddPartial(out, start, hz * 2.0, 0.14f, 0.35);
        AddPartial(out, start, hz * 3.0, 0.05f, 0.15);
    }
    AddRoom(out, 0.22f, 0.8);
    SoftenEdges(out, 0.002);
    Normalise(out, 0.55f);
    return out;
}

// A light two-step click for a settings switch.
Samples MakeToggle() {
    Samples out = Silence(0.16);
    AddPartial(out, 0.0, 880.0, 0.45f, 0.035);
    AddPartial(out, 0.0, 1760.0, 0.15f, 0.015);
    AddPartial(out, 0.045, 1318.5, 0.4f, 0.04);
    AddPartial(out, 0.045, 2637.0, 0.12f, 0.015);
    SoftenEdges(out, 0.001);
    Normalise(out, 0.45f);
    return out;
}

} // namespace

const std::vector<Recipe>& EffectRecipes() {
    static const std::vector<Recipe> recipes{
        {"button", MakeButton},   {"TileStack", MakeTileStack}, {"switch", MakeSwitch}, {"tilePoint", MakeTilePoint},
        {"Whoosh", MakeWhoosh},   {"Collect", MakeCollect},     {"toggle", MakeToggle},
    };
    return recipes;
}
