#include "tools/make_sounds/Recipes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

using namespace Synth;

namespace {

constexpr double kBeatSeconds = 60.0 / 80.0; // 80 beats a minute
constexpr double kBarSeconds = 4.0 * kBeatSeconds;
constexpr int kBars = 33;                    // four rounds of the progression and a closing chord
constexpr double kTailSeconds = 3.0;

struct Chord {
    int bassNote;               // MIDI
    std::array<int, 4> tones;   // MIDI, the pad's voicing
};

// Cmaj7 Am7 Fmaj7 G6 Em7 Am7 Dm7 G7sus, round and round.
constexpr std::array<Chord, 8> kProgression{{
    {36, {60, 64, 67, 71}},
    {45, {57, 60, 64, 67}},
    {41, {57, 60, 64, 65}},
    {43, {55, 59, 62, 64}},
    {40, {55, 59, 62, 64}},
    {45, {57, 60, 64, 67}},
    {38, {57, 60, 62, 65}},
    {43, {55, 60, 62, 65}},
}};
constexpr Chord kClosingChord{36, {60, 64, 67, 74}}; // Cadd9

// Note starts and lengths in beats within a bar.
struct Step {
    double beat;
    double beats;
};
const std::vector<std::vector<Step>> kRhythms{
    {{0, 1}, {1, 1}, {2, 2}},
    {{0, 1.5}, {1.5, 0.5}, {2, 2}},
    {{0, 3}, {3, 1}},
    {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
    {{0, 2}, {2, 2}},
    {{0, 4}},
};
// Rhythms of the four bars of a phrase: two phrase shapes, the last bar of each held.
constexpr std::array<std::array<int, 4>, 2> kPhrases{{{0, 1, 3, 2}, {1, 4, 0, 5}}};

// The melody moves in C major pentatonic, G4 to C6.
constexpr std::array<int, 11> kScale{67, 69, 72, 74, 76, 79, 81, 84, 86, 88, 91};
constexpr int kHighestIndex = 7;

class Dice {
public:
    int Roll(int sides) {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) % static_cast<uint32_t>(sides));
    }

private:
    uint32_t state_ = 2026;
};

bool IsChordTone(int note, const Chord& chord) {
    return std::any_of(chord.tones.begin(), chord.tones.end(), [note](int tone) { return (tone - note) % 12 == 0; });
}

// Next scale position: a small step, or on a strong beat the nearest chord tone around one.
int NextIndex(int index, bool strongBeat, const Chord& chord, Dice& dice) {
    const int step = std::array<int, 5>{-2, -1, 1, 1, 2}[dice.Roll(5)];
    int next = std::clamp(index + step, 0, kHighestIndex);
    if (strongBeat) {
        for (int reach = 0; reach <= 2; ++reach) {
            if (next - reach >= 0 && IsChordTone(kScale[next - reach], chord)) return next - reach;
            if (next + reach <= kHighestIndex && IsChordTone(kScale[next + reach], chord)) return next + reach;
        }
    }
    return next;
}

void AddHarmony(Samples& out, double barStart, const Chord& chord, double lengthSeconds) {
    for (int tone : chord.tones)
        AddPadNote(out, barStart, lengthSeconds, NoteHz(tone), 0.055f);
    AddPluck(out, barStart, NoteHz(chord.bassNote), 0.22f, 2.2);
    AddPluck(out, barStart + 2.0 * kBeatSeconds, NoteHz(chord.bassNote + 7), 0.14f, 1.6);
}

void AddMelodyBar(Samples& out, double barStart, int bar, const Chord& chord, int& index, Dice& dice) {
    const int phrase = (bar / 4) % 2;
    for (const Step& step : kRhythms[kPhrases[phrase][bar % 4]]) {
        const bool strong = step.beat == 0.0 || step.beat == 2.0;
        index = NextIndex(index, strong, chord, dice);
        const double ring = std::max(0.9, step.beats * kBeatSeconds * 1.6);
        AddPluck(out, barStart + step.beat * kBeatSeconds, NoteHz(kScale[index]), 0.3f, ring);
    }
}

// Soft glassy eighths over the chord, an octave up, in the middle rounds.
void AddArpeggioBar(Samples& out, double barStart, const Chord& chord) {
    constexpr std::array<int, 8> kOrder{0, 1, 2, 3, 2, 1, 2, 3};
    for (int eighth = 0; eighth < 8; ++eighth)
        AddPartial(out, barStart + eighth * kBeatSeconds / 2.0, NoteHz(chord.tones[kOrder[eighth]] + 12), 0.05f, 0.6,
                   0.004);
}

} // namespace

Samples MakeMusic() {
    Samples out = Silence(kBars * kBarSeconds + kTailSeconds);
    Dice dice;
    int index = 4; // E5
    for (int bar = 0; bar < kBars; ++bar) {
        const double barStart = bar * kBarSeconds;
        if (bar == kBars - 1) {
            AddHarmony(out, barStart, kClosingChord, kBarSeconds);
            AddPluck(out, barStart, NoteHz(72), 0.28f, 3.0);
            break;
        }
        const Chord& chord = kProgression[bar % kProgression.size()];
        AddHarmony(out, barStart, chord, kBarSeconds);
        const bool melody = bar >= 4 && bar < 28;
        if (melody) AddMelodyBar(out, barStart, bar, chord, index, dice);
        if (bar >= 16 && bar < 24) AddArpeggioBar(out, barStart, chord);
    }
    AddRoom(out, 0.3f, 2.2);
    SoftenEdges(out, 0.05);
    Normalise(out, 0.8f);
    return out;
}
