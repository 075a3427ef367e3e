/*
 * Measures a finished sound: its length, peak, average offset, RMS level and the centre of its
 * spectrum. The level figures come from one pass over the samples, while the spectral centre
 * averages Fourier transforms of windows spread over the sound. Empty input returns the default
 * values before any division by the sample count.
 */
#include "synth/SoundStats.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace OrvekGames::Audio::Synth {

namespace {

constexpr size_t kLongestWindow = 2048;
constexpr size_t kShortestWindow = 256;
constexpr size_t kMaxWindows = 64;

// Transforms in place without scaling; the size must be a power of two. The first loop puts
// elements in bit-reversed order, swapping only when i < j so that no pair is swapped back. For
// size 8, index 1 trades with 4 and 3 with 6.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -6.283185307179586 / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

double Centroid(const std::vector<float>& samples, double sampleRate) {
    // Short clicks get a shorter window rather than no answer.
    size_t window = kLongestWindow;
    while (window > kShortestWindow && window > samples.size()) window /= 2;
    // Fewer than 256 samples give 0, as even the shortest window doesn't fit.
    if (samples.size() < window) return 0.0;
    const size_t windows = std::min(kMaxWindows, samples.size() / window);
    // Spreads the windows from start to end: 10000 samples give 4 windows of 2048 with a hop of
    // 2650, the last ending at 9998.
    const size_t hop = (samples.size() - window) / std::max<size_t>(1, windows - 1);
    double weighted = 0.0;
    double total = 0.0;
    std::vector<std::complex<double>> bins(window);
    for (size_t w = 0; w < windows; ++w) {
        const size_t start = w * hop;
        for (size_t i = 0; i < window; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(6.283185307179586 * static_cast<double>(i) / static_cast<double>(window));
            bins[i] = samples[start + i] * hann;
        }
        Fft(bins);
        // Bin 0 is the constant offset and is left out; bins from window / 2 up mirror the lower
        // ones for real input.
        for (size_t k = 1; k < window / 2; ++k) {
            const double magnitude = std::abs(bins[k]);
            weighted += magnitude * static_cast<double>(k) * sampleRate / static_cast<double>(window);
            total += magnitude;
        }
    }
    // Silence has no magnitude to divide by and gives 0.
    return total > 0.0 ? weighted / total : 0.0;
}

}  // namespace

SoundStats SoundStats::Measure(const std::vector<float>& samples, double sampleRate) {
    SoundStats stats;
    if (samples.empty()) return stats;
    double sum = 0.0;
    double squares = 0.0;
    for (float s : samples) {
        stats.peak = std::max(stats.peak, static_cast<double>(std::abs(s)));
        sum += s;
        squares += static_cast<double>(s) * s;
    }
    const double n = static_cast<double>(samples.size());
    stats.seconds = n / sampleRate;
    stats.dc = sum / n;
    stats.rms = std::sqrt(squares / n);
    stats.centroidHz = Centroid(samples, sampleRate);
    return stats;
}

// Full scale, 1.0, is 0 dB and 0.5 is about -6 dB; zero gives minus infinity.
double SoundStats::Decibels(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
}

}  // namespace OrvekGames::Audio::Synth
