#pragma once

namespace OrvekGames::Audio::Synth {

/// A two-pole state-variable filter (trapezoidal form, stable at any cutoff) giving low- and
/// high-passed output of the same input.
class StateVariableFilter {
public:
    /// `resonance` 0 is a smooth Butterworth slope; towards 0.9 the cutoff rings more.
    void Set(double cutoffHz, double resonance, double sampleRate);

    /// Filters one sample; read the result with Low() or High().
    void Process(double input);
    double Low() const { return low; }
    double High() const { return high; }

private:
    double k = 1.41421356;
    double a1 = 1.0, a2 = 0.0, a3 = 0.0;
    double ic1 = 0.0, ic2 = 0.0;
    double low = 0.0, high = 0.0;
};

}  // namespace OrvekGames::Audio::Synth
