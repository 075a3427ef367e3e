/*
 * Finishes a clip by editing its sample buffer in place: filtering out a constant offset,
 * centring, limiting, setting the peak, fading the ends and turning a loop to a new starting
 * point. The steps share no state beyond the buffer, so their order is up to the caller. Limit
 * ends by calling Normalise; anything that changes levels afterwards can move the peak again.
 */
#include "synth/Mastering.h"

#include <algorithm>
#include <cmath>

namespace OrvekGames::Audio::Synth {

namespace {

constexpr double kDcCutoffHz = 18.0;
constexpr double kKnee = 0.6;  // the limiter leaves everything below this share of full level alone
constexpr double kZeroSearchSeconds = 0.05;
constexpr double kLoudnessSmoothing = 0.01;  // seconds

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

void Scale(std::vector<float>& samples, double factor) {
    for (float& s : samples) s = static_cast<float>(s * factor);
}

}  // namespace

void Mastering::RemoveDc(std::vector<float>& samples, double sampleRate, bool looped) {
    if (samples.empty()) return;
    // The share of the previous output that is kept per sample; at 48000 Hz it is about 0.9976.
    // The closer to 1, the lower the cutoff.
    const double r = std::exp(-6.283185307179586 * kDcCutoffHz / sampleRate);
    double previousIn = 0.0;
    double previousOut = 0.0;
    if (looped) {
        // One pass round the ring to settle the filter on the end of the clip.
        for (float s : samples) {
            // This pass writes nothing back. It only carries the filter's state from the last
            // sample into the first one of the pass below.
            previousOut = s - previousIn + r * previousOut;
            previousIn = s;
        }
    }
    for (float& s : samples) {
        // Read before the sample is overwritten, because the next step needs the unfiltered value.
        const double in = s;
        previousOut = in - previousIn + r * previousOut;
        previousIn = in;
        s = static_cast<float>(previousOut);
    }
}

void Mastering::CentreMean(std::vector<float>& samples, double sampleRate) {
    const size_t n = samples.size();
    if (n == 0) return;
    // The correction follows the clip's own loudness (smoothed both ways), so silence stays silent
    // and a quiet tail moves no more than it can bear.
    const double a = std::exp(-1.0 / (kLoudnessSmoothing * sampleRate));
    std::vector<double> loudness(n);
    double level = 0.0;
    // The forward pass alone would lag behind the sound; the backward pass over its result spreads
    // the weight to earlier samples too.
    for (size_t i = 0; i < n; ++i) loudness[i] = level = a * level + (1.0 - a) * std::abs(samples[i]);
    level = 0.0;
    for (size_t i = n; i-- > 0;) loudness[i] = level = a * level + (1.0 - a) * loudness[i];
    double sum = 0.0;
    double weights = 0.0;
    for (size_t i = 0; i < n; ++i) {
        sum += samples[i];
        weights += loudness[i];
    }
    // A silent clip has no weight to share the correction over, and dividing would fail.
    if (weights <= 0.0) return;
    // Subtracting offset times each weight removes exactly the sum, up to rounding. With a sum of
    // 3 and weights adding to 6, the offset is 0.5 and 0.5 * 6 = 3 is taken away.
    const double offset = sum / weights;
    for (size_t i = 0; i < n; ++i) samples[i] = static_cast<float>(samples[i] - offset * loudness[i]);
}

void Mastering::Limit(std::vector<float>& samples, double driveDb, double peakDb) {
    const float peak = Peak(samples);
    if (peak <= 0.0f) return;
    // Dividing by the peak first makes the drive act the same on quiet and loud clips: at 0 dB the
    // highest sample enters the limiter at 1.
    Scale(samples, std::pow(10.0, driveDb / 20.0) / peak);
    for (float& s : samples) {
        const double magnitude = std::abs(s);
        if (magnitude <= kKnee) continue;
        // The curve leaves the knee with a slope of 1, so there is no corner, and it never passes
        // 1. A magnitude of 1 becomes 0.6 + 0.4 * tanh(1), about 0.905.
        const double limited = kKnee + (1.0 - kKnee) * std::tanh((magnitude - kKnee) / (1.0 - kKnee));
        s = static_cast<float>(s < 0 ? -limited : limited);
    }
    Normalise(samples, peakDb);
}

void Mastering::Normalise(std::vector<float>& samples, double peakDb) {
    const float peak = Peak(samples);
    // A peakDb of 0 gives a peak of 1, and -6 gives about 0.5.
    if (peak > 0.0f) Scale(samples, std::pow(10.0, peakDb / 20.0) / peak);
}

void Mastering::FadeEnds(std::vector<float>& samples, double sampleRate, double inSeconds, double outSeconds) {
    const size_t n = samples.size();
    if (n == 0) return;
    // The added 1 keeps at least one sample in each fade, so the end samples are multiplied by 0
    // even for tiny times. In a clip shorter than both fades they overlap and both apply.
    const size_t fadeIn = std::min(n, static_cast<size_t>(inSeconds * sampleRate) + 1);
    const size_t fadeOut = std::min(n, static_cast<size_t>(outSeconds * sampleRate) + 1);
    for (size_t i = 0; i < fadeIn; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(fadeIn);
        samples[i] = static_cast<float>(samples[i] * t * t * (3.0 - 2.0 * t));
    }
    for (size_t i = 0; i < fadeOut; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(fadeOut);
        samples[n - 1 - i] = static_cast<float>(samples[n - 1 - i] * t * t * (3.0 - 2.0 * t));
    }
}

void Mastering::StartOnZeroCrossing(std::vector<float>& samples, double sampleRate) {
    const size_t n = samples.size();
    if (n < 2) return;
    const size_t search = std::min(n, static_cast<size_t>(kZeroSearchSeconds * sampleRate));
    size_t best = 0;
    double bestStep = 1e9;
    // Near the start first, so the music moves by no more than a moment; the whole ring otherwise.
    for (size_t limit : {search, n}) {
        for (size_t k = 0; k < limit; ++k) {
            // Adding n before the remainder lets sample 0 look back to the last sample, as the
            // loop does when it plays.
            const float before = samples[(k + n - 1) % n];
            const float at = samples[k];
            if (before < 0.0f && at >= 0.0f && at - before < bestStep) {
                bestStep = at - before;
                best = k;
            }
        }
        // The start value still standing means no rising crossing was found, so the second round
        // searches the whole clip. If that fails too, best stays 0 and the rotation changes
        // nothing.
        if (bestStep < 1e9) break;
    }
    std::rotate(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(best), samples.end());
}

}  // namespace OrvekGames::Audio::Synth
