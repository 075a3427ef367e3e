#pragma once

#include <vector>

#include "synth/Recipe.h"

namespace OrvekGames::Audio::Synth {

/// Turns a parsed recipe into finished samples in [-1, 1] at the recipe's rate: an effect's layers
/// mixed at their start times, or a song played through once, then mastered.
class ClipRenderer {
public:
    static std::vector<float> Render(const Recipe& recipe);
    /// Samples of an effect: the end of its latest layer.
    static size_t EffectLengthSamples(const Recipe& effect);
};

}  // namespace OrvekGames::Audio::Synth
