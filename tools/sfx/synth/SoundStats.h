#pragma once

#include <vector>

namespace OrvekGames::Audio::Synth {

/// Numbers that stand in for listening: levels in [0, 1] of full scale, the mean (DC) and where
/// the spectrum's weight sits.
struct SoundStats {
    double seconds = 0.0;
    double peak = 0.0;
    double rms = 0.0;
    double dc = 0.0;
    double centroidHz = 0.0;  // loudness-weighted mean frequency over windows across the clip

    static SoundStats Measure(const std::vector<float>& samples, double sampleRate);
    /// `level` (a share of full scale) in decibels; -inf for 0.
    static double Decibels(double level);
};

}  // namespace OrvekGames::Audio::Synth
