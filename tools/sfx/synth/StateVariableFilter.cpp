/*
 * Set turns cutoff and resonance into coefficients and Process runs one sample through them; ic1
 * and ic2 carry over between samples, and Set leaves them alone, so the cutoff can move mid-sound.
 */
#include "synth/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

namespace OrvekGames::Audio::Synth {

void StateVariableFilter::Set(double cutoffHz, double resonance, double sampleRate) {
    // The upper limit stays short of half the sample rate, where the tangent below would blow up.
    const double cutoff = std::clamp(cutoffHz, 10.0, sampleRate * 0.45);
    const double g = std::tan(3.141592653589793 * cutoff / sampleRate);
    k = 1.41421356 * (1.0 - std::clamp(resonance, 0.0, 0.9));
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

void StateVariableFilter::Process(double input) {
    const double v3 = input - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    low = v2;
    high = input - k * v1 - v2;
}

}  // namespace OrvekGames::Audio::Synth
