#pragma once

#include <cstddef>

namespace OrvekGames::Audio::Synth {

/// An attack / sustain (with punch) / decay envelope, read one sample at a time. The attack rises
/// along a smooth S so a sound never starts with a click; the decay falls along a quadratic curve,
/// which ends at exactly zero on the last sample.
class Envelope {
public:
    Envelope(double attack, double sustain, double punch, double decay, double fadeDbPerSecond,
             double sampleRate);

    /// Samples from the start of the attack to the end of the decay.
    size_t LengthSamples() const { return attackSamples + sustainSamples + decaySamples; }
    size_t AttackSamples() const { return attackSamples; }
    size_t SustainSamples() const { return sustainSamples; }

    /// The level of sample `index` (0 beyond the end); calls must go forward one sample at a time.
    double Next();

private:
    size_t attackSamples;
    size_t sustainSamples;
    size_t decaySamples;
    double attackStep;  // 1 / attackSamples, and so on: no division per sample
    double sustainStep;
    double decayStep;
    double punch;
    double fadeStep;
    double fadeLevel = 1.0;
    double decayStartLevel = 1.0;
    size_t position = 0;
};

}  // namespace OrvekGames::Audio::Synth
