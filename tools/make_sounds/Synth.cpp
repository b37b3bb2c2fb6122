/*
 * Builds a clip by adding sounds into one buffer and then shaping the result. Silence fixes the
 * length; the note functions mix onto what is already there and drop whatever falls outside, so
 * notes may overlap and come in any order. AddRoom, Normalise and SoftenEdges rework the whole
 * buffer in place, so they belong after the notes, with Normalise after AddRoom because the room
 * changes the peak.
 */
#include "tools/make_sounds/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Synth {

Samples Silence(double seconds) { return Samples(static_cast<size_t>(ToIndex(seconds)), 0.0f); }

int ToIndex(double seconds) { return static_cast<int>(std::lround(seconds * kRateHz)); }

double NoteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

namespace {

// exp(-6.9 t / decay) is 60 dB down at t = decay.
double Decay(double t, double decaySeconds) { return std::exp(-6.9 * t / decaySeconds); }

double Attack(double t, double attackSeconds) { return attackSeconds > 0.0 ? std::min(1.0, t / attackSeconds) : 1.0; }

} // namespace

void AddPartial(Samples& out, double startSeconds, double hz, float amplitude, double decaySeconds,
                double attackSeconds) {
    const int start = ToIndex(startSeconds);
    const int end = std::min<int>(static_cast<int>(out.size()), start + ToIndex(decaySeconds));
    // A negative start skips the samples before the clip, while t still counts from the true
    // start, so the note enters partway through.
    for (int i = std::max(0, start); i < end; ++i) {
        const double t = static_cast<double>(i - start) / kRateHz;
        out[i] += static_cast<float>(amplitude * Attack(t, attackSeconds) * Decay(t, decaySeconds) *
                                     std::sin(2.0 * kPi * hz * t));
    }
}

void AddPluck(Samples& out, double startSeconds, double hz, float amplitude, double decaySeconds) {
    const int start = ToIndex(startSeconds);
    const int end = std::min<int>(static_cast<int>(out.size()), start + ToIndex(decaySeconds));
    for (int i = std::max(0, start); i < end; ++i) {
        const double t = static_cast<double>(i - start) / kRateHz;
        // The modulator fades four times as fast as the tone: in a 1 s note it is 60 dB down by
        // 0.25 s, leaving almost a pure sine.
        const double depth = 1.2 * Decay(t, decaySeconds * 0.25);
        const double modulator = depth * std::sin(2.0 * kPi * hz * 2.0 * t);
        out[i] += static_cast<float>(amplitude * Attack(t, 0.004) * Decay(t, decaySeconds) *
                                     std::sin(2.0 * kPi * hz * t + modulator));
    }
}

void AddPadNote(Samples& out, double startSeconds, double lengthSeconds, double hz, float amplitude) {
    constexpr double kAttackSeconds = 0.9;
    constexpr double kReleaseSeconds = 1.4;
    const int start = ToIndex(startSeconds);
    const int end = std::min<int>(static_cast<int>(out.size()), start + ToIndex(lengthSeconds + kReleaseSeconds));
    for (int i = std::max(0, start); i < end; ++i) {
        const double t = static_cast<double>(i - start) / kRateHz;
        double envelope = std::min(1.0, t / kAttackSeconds);
        // Release scales the attack instead of replacing it, so a note shorter than the attack
        // does not jump to full level when it ends.
        if (t > lengthSeconds) envelope *= std::max(0.0, 1.0 - (t - lengthSeconds) / kReleaseSeconds);
        envelope *= envelope; // eased, so the swell is gentle
        const double tone = std::sin(2.0 * kPi * hz * 0.9985 * t) + std::sin(2.0 * kPi * hz * 1.0015 * t) +
                            0.12 * std::sin(2.0 * kPi * hz * 2.0 * t);
        out[i] += static_cast<float>(amplitude * 0.5 * envelope * tone);
    }
}

float Noise::Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and divide to a value from 0 to just under 2, so the
    // result stays below 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

// Coefficients are worked out on each call so the centre can sweep. The stored values carry over
// between samples, so each signal needs its own object, and q must be above zero.
float BandPass::Process(float input, double centreHz, double q) {
    const double w = 2.0 * kPi * centreHz / kRateHz;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    const double y = b0 * input + b2 * x2_ - a1 * y1_ - a2 * y2_;
    x2_ = x1_;
    x1_ = input;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void AddRoom(Samples& samples, float wet, double roomSeconds) {
    constexpr std::array<double, 4> kCombSeconds{0.0297, 0.0371, 0.0411, 0.0437};
    constexpr std::array<double, 2> kAllPassSeconds{0.0050, 0.0017};
    // Gain per pass that drops the shortest comb by 60 dB in roomSeconds: for 0.297 s, ten passes
    // at about 0.5. The longer combs share it and ring longer.
    const double feedback = std::pow(10.0, -3.0 * kCombSeconds[0] / roomSeconds);
    Samples room(samples.size(), 0.0f);
    for (double delaySeconds : kCombSeconds) {
        const int delay = ToIndex(delaySeconds);
        Samples line(samples.size(), 0.0f);
        for (size_t i = 0; i < samples.size(); ++i) {
            const float back = i >= static_cast<size_t>(delay) ? line[i - delay] : 0.0f;
            line[i] = samples[i] + static_cast<float>(feedback) * back;
            // Only the delayed sound goes into the room, so the dry signal is not doubled.
            room[i] += back * 0.25f;
        }
    }
    for (double delaySeconds : kAllPassSeconds) {
        const int delay = ToIndex(delaySeconds);
        Samples passed(room.size(), 0.0f);
        for (size_t i = 0; i < room.size(); ++i) {
            const float back = i >= static_cast<size_t>(delay) ? passed[i - delay] : 0.0f;
            passed[i] = -0.7f * room[i] + (i >= static_cast<size_t>(delay) ? room[i - delay] : 0.0f) + 0.7f * back;
        }
        room = std::move(passed);
    }
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (1.0f - wet) * samples[i] + wet * room[i];
}

void Normalise(Samples& samples, float peak) {
    float loudest = 0.0f;
    for (float sample : samples) loudest = std::max(loudest, std::abs(sample));
    // Silence or an empty buffer has no peak to divide by.
    if (loudest <= 0.0f) return;
    for (float& sample : samples) sample *= peak / loudest;
}

void SoftenEdges(Samples& samples, double seconds) {
    // Capped at half the clip so the two fades never overlap.
    const int length = std::min<int>(ToIndex(seconds), static_cast<int>(samples.size()) / 2);
    for (int i = 0; i < length; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(length);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}

} // namespace Synth
