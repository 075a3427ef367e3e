#include "synth/ClipRenderer.h"

#include <algorithm>
#include <cmath>

#include "synth/Mastering.h"
#include "synth/Sequencer.h"
#include "synth/Voice.h"

namespace OrvekGames::Audio::Synth {

namespace {

// An effect only needs to lose the last step of its decay; a song's ends are joined by the loop.
constexpr double kEffectFadeIn = 0.001;
constexpr double kEffectFadeOut = 0.004;

size_t LayerStart(const Layer& layer, double rate) { return static_cast<size_t>(std::lround(layer.at * rate)); }

std::vector<float> RenderEffect(const Recipe& effect) {
    const double rate = effect.sampleRate;
    std::vector<float> mix(ClipRenderer::EffectLengthSamples(effect), 0.0f);
    uint32_t seed = effect.seed;
    for (const Layer& layer : effect.layers) {
        const size_t start = LayerStart(layer, rate);
        Voice::Render(layer.voice, rate, seed++, 1.0, mix.data() + start, mix.size() - start);
    }
    Mastering::RemoveDc(mix, rate, false);
    Mastering::Limit(mix, effect.driveDb, effect.peakDb);
    // The limiter squeezes the two halves of a lop-sided wave unequally; centre what it leaves.
    Mastering::CentreMean(mix, rate);
    Mastering::FadeEnds(mix, rate, kEffectFadeIn, kEffectFadeOut);
    Mastering::Normalise(mix, effect.peakDb);
    return mix;
}

std::vector<float> RenderSong(const Recipe& song) {
    std::vector<float> mix = Sequencer::Render(song);
    Mastering::RemoveDc(mix, song.sampleRate, true);
    Mastering::Limit(mix, song.driveDb, song.peakDb);
    Mastering::StartOnZeroCrossing(mix, song.sampleRate);
    return mix;
}

}  // namespace

size_t ClipRenderer::EffectLengthSamples(const Recipe& effect) {
    size_t length = 0;
    for (const Layer& layer : effect.layers) {
        length = std::max(length, LayerStart(layer, effect.sampleRate) + Voice::LengthSamples(layer.voice, effect.sampleRate));
    }
    return length;
}

std::vector<float> ClipRenderer::Render(const Recipe& recipe) {
    return recipe.kind == Recipe::Kind::Effect ? RenderEffect(recipe) : RenderSong(recipe);
}

}  // namespace OrvekGames::Audio::Synth
