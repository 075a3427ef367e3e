/*
 * Computes a volume curve one sample at a time. The constructor turns times into whole sample
 * counts and per-sample steps, and Next walks through attack, sustain and decay by its own
 * position counter. The level reached in one stage is kept so the next can carry on from it.
 */
#include "synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace OrvekGames::Audio::Synth {

namespace {

size_t ToSamples(double seconds, double sampleRate) {
    return static_cast<size_t>(std::lround(std::max(0.0, seconds) * sampleRate));
}

}  // namespace

// Negative times count as zero, and an empty stage gets a step of 0 instead of a division by zero.
// A fade of 20 dB per second multiplies the level by 0.1 over one second.
Envelope::Envelope(double attack, double sustain, double punchAmount, double decay, double fadeDbPerSecond,
                   double sampleRate)
    : attackSamples(ToSamples(attack, sampleRate)),
      sustainSamples(ToSamples(sustain, sampleRate)),
      decaySamples(ToSamples(decay, sampleRate)),
      attackStep(attackSamples ? 1.0 / static_cast<double>(attackSamples) : 0.0),
      sustainStep(sustainSamples ? 1.0 / static_cast<double>(sustainSamples) : 0.0),
      decayStep(decaySamples ? 1.0 / static_cast<double>(decaySamples) : 0.0),
      punch(punchAmount),
      fadeStep(std::pow(10.0, -std::max(0.0, fadeDbPerSecond) / 20.0 / sampleRate)) {}

double Envelope::Next() {
    const size_t i = position++;
    if (i < attackSamples) {
        const double t = static_cast<double>(i) * attackStep;
        return t * t * (3.0 - 2.0 * t);
    }
    // The fade starts after the attack and shapes the sustain; the decay works from the level
    // stored before it.
    fadeLevel *= fadeStep;
    const size_t inSustain = i - attackSamples;
    if (inSustain < sustainSamples) {
        const double t = static_cast<double>(inSustain) * sustainStep;
        // With punch 1 and four sustain samples, before any fade, the levels are 2, 1.75, 1.5 and
        // 1.25, and the decay starts from 1.25.
        decayStartLevel = (1.0 + punch * (1.0 - t)) * fadeLevel;
        return decayStartLevel;
    }
    const size_t inDecay = inSustain - sustainSamples;
    if (inDecay < decaySamples) {
        // Without a sustain no level has been stored yet.
        if (inDecay == 0 && sustainSamples == 0) decayStartLevel = fadeLevel;
        if (inDecay + 1 == decaySamples) return 0.0;  // exactly, whatever the rounding of decayStep
        // Counting from inDecay + 1 makes a four-sample decay use 0.75, 0.5 and 0.25, squared to
        // 0.5625, 0.25 and 0.0625, before the exact 0.
        const double left = 1.0 - static_cast<double>(inDecay + 1) * decayStep;
        return decayStartLevel * left * left;
    }
    return 0.0;
}

}  // namespace OrvekGames::Audio::Synth
