#pragma once

#include <cstdint>

#include "synth/VoiceParams.h"

namespace OrvekGames::Audio::Synth {

/// One band-limited oscillator: square and saw edges are smoothed (polyBLEP) so high notes stay soft
/// instead of buzzing; noise holds each random value for one period of the frequency.
class Oscillator {
public:
    Oscillator(Waveform wave, uint32_t seed);

    /// The next sample in [-1, 1] at `frequency` hertz; `duty` shapes the square.
    double Next(double frequency, double duty, double sampleRate);

private:
    double NextNoise();

    Waveform wave;
    double phase = 0.0;
    uint32_t noiseState;
    double noiseValue = 0.0;
};

}  // namespace OrvekGames::Audio::Synth
