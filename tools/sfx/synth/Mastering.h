#pragma once

#include <vector>

namespace OrvekGames::Audio::Synth {

/// The last touches every clip gets before it is written: no DC, a soft limiter, a set peak,
/// click-free ends and, for a loop, a start on a zero crossing.
class Mastering {
public:
    /// Takes out the constant part with a gentle high-pass. A looped clip is filtered as a ring, so
    /// the filter is already settled at the start.
    static void RemoveDc(std::vector<float>& samples, double sampleRate, bool looped);
    /// Makes the mean of a one-shot clip zero: what a high-pass leaves of a short lop-sided sound.
    static void CentreMean(std::vector<float>& samples, double sampleRate);
    /// Scales the clip to full level, pushes it `driveDb` into a soft-knee limiter, then scales it so
    /// its highest sample sits at `peakDb` below full scale. A silent clip stays silent.
    static void Limit(std::vector<float>& samples, double driveDb, double peakDb);
    /// Scales the clip so its highest sample sits at `peakDb`; a silent clip stays silent.
    static void Normalise(std::vector<float>& samples, double peakDb);
    /// Fades the first and last samples in and out over the given seconds, ending on exactly 0.
    static void FadeEnds(std::vector<float>& samples, double sampleRate, double inSeconds, double outSeconds);
    /// Turns a looping clip round so it starts where the wave crosses zero going up, near the start,
    /// where the two samples around the crossing are the smallest; the loop itself is unchanged.
    static void StartOnZeroCrossing(std::vector<float>& samples, double sampleRate);
};

}  // namespace OrvekGames::Audio::Synth
