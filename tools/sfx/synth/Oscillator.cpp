/*
 * Produces one waveform sample per call from a phase that runs from 0 to 1 each cycle. Next reads
 * the wave at the current phase and then advances it, so frequency and duty may change between
 * calls without a break in phase. Saw and square subtract or add a correction near their jumps to
 * reduce aliasing.
 */
#include "synth/Oscillator.h"

#include <algorithm>
#include <cmath>

namespace OrvekGames::Audio::Synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The correction that rounds off a jump of 2 at phase 0, spread over one sample either side.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

// A zero state would stay zero through the shifts and exclusive-ors for good, so a zero seed is
// replaced.
Oscillator::Oscillator(Waveform waveform, uint32_t seed) : wave(waveform), noiseState(seed ? seed : 0x9E3779B9u) {
    if (wave == Waveform::Noise) noiseValue = NextNoise();
}

double Oscillator::NextNoise() {
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    // Maps the 32-bit state to the range from -1 up to just below 1.
    return static_cast<double>(noiseState) / 2147483648.0 - 1.0;
}

double Oscillator::Next(double frequency, double duty, double sampleRate) {
    // The cap of half a cycle per sample keeps the two correction windows from overlapping and
    // lets a single subtraction wrap the phase.
    const double dt = std::min(frequency / sampleRate, 0.5);
    double out = 0.0;
    switch (wave) {
        case Waveform::Sine:
            out = std::sin(kTwoPi * phase);
            break;
        case Waveform::Triangle: {
            // Shifted a quarter so the wave starts at zero and rising.
            double t = phase + 0.25;
            if (t >= 1.0) t -= 1.0;
            out = 1.0 - 4.0 * std::abs(t - 0.5);
            break;
        }
        case Waveform::Saw:
            // At phase 0 the correction is -1, which lifts the raw -1 to 0, halfway through the
            // jump.
            out = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
            break;
        case Waveform::Square: {
            const double d = std::clamp(duty, 0.05, 0.95);
            // Reaches 0 exactly where the phase meets d, so the same correction serves the falling
            // edge.
            double fall = phase + 1.0 - d;
            if (fall >= 1.0) fall -= 1.0;
            out = (phase < d ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(fall, dt);
            break;
        }
        case Waveform::Noise:
            out = noiseValue;
            break;
    }
    phase += dt;
    if (phase >= 1.0) {
        phase -= 1.0;
        // Noise holds its value for a full cycle, so frequency sets its pace: 12000 Hz at a rate
        // of 48000 draws a new value every 4 samples.
        if (wave == Waveform::Noise) noiseValue = NextNoise();
    }
    return out;
}

}  // namespace OrvekGames::Audio::Synth
