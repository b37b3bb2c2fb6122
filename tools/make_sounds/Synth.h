#pragma once
#include <cstdint>
#include <vector>

// Small synthesis kit for the game's clips: mono float samples at one rate.
namespace Synth {

constexpr int kRateHz = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

Samples Silence(double seconds);
int ToIndex(double seconds);
// Frequency of a MIDI note (69 = A4 = 440 Hz).
double NoteHz(int midiNote);

// A sine partial from startSeconds: a short linear attack, then an exponential decay that
// falls by 60 dB over decaySeconds.
void AddPartial(Samples& out, double startSeconds, double hz, float amplitude, double decaySeconds,
                double attackSeconds = 0.002);
// A plucked, softly bell-like note: a sine carrier with a modulator whose depth dies away
// faster than the tone.
void AddPluck(Samples& out, double startSeconds, double hz, float amplitude, double decaySeconds);
// A held note: two slightly detuned sines with slow attack and release.
void AddPadNote(Samples& out, double startSeconds, double lengthSeconds, double hz, float amplitude);

// Repeatable white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next();

private:
    uint32_t state_;
};

// A two-pole band-pass (constant peak gain) whose centre may move from sample to sample.
class BandPass {
public:
    float Process(float input, double centreHz, double q);

private:
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// A soft room: parallel combs into series all-passes, mixed back in at wet.
void AddRoom(Samples& samples, float wet, double roomSeconds);
// Scales so the loudest sample is peak.
void Normalise(Samples& samples, float peak);
// Short linear fades at both ends so a clip never starts or stops on a step.
void SoftenEdges(Samples& samples, double seconds);

} // namespace Synth
