#pragma once

#include <cstddef>
#include <cstdint>

#include "synth/VoiceParams.h"

namespace OrvekGames::Audio::Synth {

/// Renders one voice: oscillator(s), pitch motion, filters, then the envelope.
class Voice {
public:
    /// Samples from the voice's first sound to the end of its envelope.
    static size_t LengthSamples(const VoiceParams& params, double sampleRate);

    /// Adds `gain` times the voice into out[0 .. min(count, LengthSamples)). The same seed gives the
    /// same noise, so a render is repeatable.
    static void Render(const VoiceParams& params, double sampleRate, uint32_t seed, double gain, float* out,
                       size_t count);
};

}  // namespace OrvekGames::Audio::Synth
