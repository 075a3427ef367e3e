#pragma once

#include <cstddef>
#include <vector>

#include "synth/Recipe.h"

namespace OrvekGames::Audio::Synth {

/// Plays a song recipe into one buffer, section by section in its order. The song loops as a
/// whole: notes still sounding at the end carry on at the start, so the loop has no seam.
class Sequencer {
public:
    /// Seconds of one step at the song's tempo.
    static double StepSeconds(const Recipe& song);
    /// Samples of the whole song, one pass through its order.
    static size_t LengthSamples(const Recipe& song);
    /// The unmastered mix of the song (a Song recipe checked by the parser).
    static std::vector<float> Render(const Recipe& song);
};

}  // namespace OrvekGames::Audio::Synth
