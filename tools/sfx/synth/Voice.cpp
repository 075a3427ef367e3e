/*
 * Builds a voice sample by sample and mixes it into a buffer the caller owns. For each sample the
 * pitch is worked out first, then one or two oscillators run at it, the sound passes through the
 * low-pass and then the high-pass, and the envelope and level scale the result. The oscillators,
 * filters and envelope are locals of Render, so a voice has to be rendered in one call, from its
 * start.
 */
#include "synth/Voice.h"

#include <algorithm>
#include <cmath>

#include "synth/Envelope.h"
#include "synth/Oscillator.h"
#include "synth/StateVariableFilter.h"

namespace OrvekGames::Audio::Synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// How often a sweeping low-pass recomputes its coefficients; the sweep is smooth at this grain.
constexpr size_t kSweepInterval = 32;
// Vibrato grows in over this long after its delay, so a held note starts steady and then sings.
constexpr double kVibratoRise = 0.15;

Envelope MakeEnvelope(const VoiceParams& p, double sampleRate) {
    return Envelope(p.attack, p.sustain, p.punch, p.decay, p.fade, sampleRate);
}

}  // namespace

size_t Voice::LengthSamples(const VoiceParams& params, double sampleRate) {
    return MakeEnvelope(params, sampleRate).LengthSamples();
}

void Voice::Render(const VoiceParams& p, double sampleRate, uint32_t seed, double gain, float* out, size_t count) {
    Envelope envelope = MakeEnvelope(p, sampleRate);
    // A buffer shorter than the envelope cuts the voice off; in a longer one the samples past the
    // end are left untouched.
    const size_t length = std::min(count, envelope.LengthSamples());
    const bool twin = p.detune != 0.0 && p.wave != Waveform::Noise;
    Oscillator low(p.wave, seed);
    Oscillator high(p.wave, seed * 2654435761u + 1u);
    const double detuneUp = std::exp2(p.detune / 1200.0);
    // The reciprocal puts the pair evenly around the pitch: a detune of 10 cents leaves them 20
    // apart.
    const double detuneDown = 1.0 / detuneUp;
    const double oscGain = twin ? 0.5 : 1.0;

    StateVariableFilter lowpass;
    StateVariableFilter highpass;
    if (p.lowpass > 0.0) lowpass.Set(p.lowpass, p.resonance, sampleRate);
    if (p.highpass > 0.0) highpass.Set(p.highpass, 0.0, sampleRate);

    const bool sliding = p.slide != 0.0 || p.slideAccel != 0.0;
    double slideFactor = 1.0;
    double slideSpeed = p.slide;
    const double dt = 1.0 / sampleRate;
    const double level = gain * p.volume;

    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) * dt;
        double frequency = p.frequency * slideFactor;
        if (p.jumpRatio != 1.0 && t >= p.jumpAt) frequency *= p.jumpRatio;
        if (p.vibratoDepth > 0.0 && t > p.vibratoDelay) {
            const double since = t - p.vibratoDelay;
            // With a depth of 0.5 semitones, 0.075 s past the delay gives 0.25; the division by 12
            // below turns semitones into octaves.
            const double depth = p.vibratoDepth * std::min(1.0, since / kVibratoRise);
            frequency *= std::exp2(depth / 12.0 * std::sin(kTwoPi * p.vibratoSpeed * since));
        }
        // The floor comes after slide, jump and vibrato. It does not hold slideFactor, so a slide
        // that turns upward must first climb back to the floor before the pitch moves.
        frequency = std::max(frequency, p.minFrequency);
        const double duty = p.duty + p.dutySweep * t;

        double sample = twin ? oscGain * (low.Next(frequency * detuneDown, duty, sampleRate) +
                                          high.Next(frequency * detuneUp, duty, sampleRate))
                             : low.Next(frequency, duty, sampleRate);
        if (p.lowpass > 0.0) {
            if (p.lowpassSweep != 0.0 && i % kSweepInterval == 0) {
                lowpass.Set(p.lowpass * std::exp2(p.lowpassSweep * t), p.resonance, sampleRate);
            }
            lowpass.Process(sample);
            sample = lowpass.Low();
        }
        if (p.highpass > 0.0) {
            highpass.Process(sample);
            sample = highpass.High();
        }
        out[i] += static_cast<float>(level * envelope.Next() * sample);

        if (sliding) {
            // Sliding multiplies, so equal times give equal intervals: at 1 octave per second, 440
            // Hz becomes 880 after one second.
            slideFactor *= std::exp2(slideSpeed * dt);
            slideSpeed += p.slideAccel * dt;
        }
    }
}

}  // namespace OrvekGames::Audio::Synth
