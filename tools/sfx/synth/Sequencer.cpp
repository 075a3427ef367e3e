/*
 * Renders a song by walking its order, repeating each pattern to fill its section and adding one
 * rendered voice per note to a shared buffer. The buffer is sized up front from the total number
 * of steps, and note starts use the same step length, so both stay in line. Names are looked up
 * without a test for failure, so the song must have passed the parser's checks. The result is
 * repeatable for a given recipe, but the random draws and voice seeds follow the order in which
 * notes are played.
 */
#include "synth/Sequencer.h"

#include <algorithm>
#include <cmath>

#include "synth/MusicTheory.h"
#include "synth/Voice.h"

namespace OrvekGames::Audio::Synth {

namespace {

// Precondition: the name exists. The iterator is dereferenced without comparing it to end().
template <typename T>
const T& Named(const std::vector<T>& items, const std::string& name) {
    return *std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
}

size_t SectionSteps(const Recipe& song, const Section& section) {
    return static_cast<size_t>(section.bars) * static_cast<size_t>(song.beatsPerBar) *
           static_cast<size_t>(song.stepsPerBeat);
}

// Keeps a reference to the recipe, which must outlive it. Play moves the buffer out, so one object
// renders one song.
class Player {
public:
    explicit Player(const Recipe& recipe)
        : song(recipe),
          rate(recipe.sampleRate),
          stepSeconds(Sequencer::StepSeconds(recipe)),
          mix(Sequencer::LengthSamples(recipe), 0.0f),
          randomState(recipe.seed * 747796405u + 2891336453u) {}

    std::vector<float> Play() {
        // An empty buffer must stop here, because Add takes a remainder by its size.
        if (mix.empty()) return mix;
        size_t firstStep = 0;
        for (const std::string& sectionName : song.order) {
            const Section& section = Named(song.sections, sectionName);
            for (const std::string& patternName : section.patterns) {
                PlayPattern(Named(song.patterns, patternName), firstStep, SectionSteps(song, section));
            }
            firstStep += SectionSteps(song, section);
        }
        return std::move(mix);
    }

private:
    void PlayPattern(const Pattern& pattern, size_t firstStep, size_t steps) {
        const Instrument& instrument = Named(song.instruments, pattern.instrument);
        const size_t length = pattern.steps.size();
        for (size_t s = 0; s < steps; ++s) {
            const Step& step = pattern.steps[s % length];
            if (step.kind == Step::Kind::Rest || step.kind == Step::Kind::Hold) continue;
            // Counts the holds after the note, looking on into the pattern's next repeat but not
            // past the section. With "- 1" filling 4 steps, the note at step 1 gets the hold at
            // step 2 and lasts 2 steps.
            size_t held = 1;
            while (s + held < steps && pattern.steps[(s + held) % length].kind == Step::Kind::Hold) ++held;
            double start = static_cast<double>(firstStep + s) * stepSeconds;
            // Odd steps, counted from the section's start, begin late: with swing 0.2, step 3
            // starts at 3.2 steps. The note's length stays the same.
            if (s % 2 == 1) start += song.swing * stepSeconds;
            PlayStep(instrument, step, start, static_cast<double>(held) * stepSeconds);
        }
    }

    void PlayStep(const Instrument& instrument, const Step& step, double start, double seconds) {
        VoiceParams voice = instrument.voice;
        // The attack uses up part of the note's time, so it is subtracted; a note shorter than its
        // attack gets no sustain.
        if (instrument.gated) voice.sustain = std::max(0.0, seconds - voice.attack);
        // With humanize 0.2 the factor lies between 0.8 and 1.2. It is drawn once, so the notes of
        // a chord share it.
        const double gain = step.velocity * (1.0 + song.humanize * (2.0 * NextRandom() - 1.0));
        if (step.kind == Step::Kind::Hit) {
            Add(voice, start, gain);
            return;
        }
        const int base = song.keyNote + 12 * (instrument.octave + step.octave) + step.accidental;
        const int notes = step.kind == Step::Kind::Chord ? (step.seventh ? 4 : 3) : 1;
        for (int n = 0; n < notes; ++n) {
            // Steps of two degrees stack thirds: a chord on 5 uses degrees 5, 7 and 9, plus 11
            // with the seventh.
            voice.frequency = MusicTheory::NoteFrequency(base + MusicTheory::DegreeSemitones(song.scale, step.degree + 2 * n));
            Add(voice, start, gain);
        }
    }

    // Renders one voice and adds it in at `start`, wrapping round past the end of the song.
    void Add(const VoiceParams& voice, double start, double gain) {
        const size_t length = Voice::LengthSamples(voice, rate);
        scratch.assign(length, 0.0f);
        Voice::Render(voice, rate, ++voiceSeed, gain, scratch.data(), length);
        // A late start can round to the buffer's end or beyond, so the first index is wrapped
        // before anything is written.
        size_t at = static_cast<size_t>(std::lround(start * rate)) % mix.size();
        for (size_t i = 0; i < length; ++i) {
            mix[at] += scratch[i];
            if (++at == mix.size()) at = 0;
        }
    }

    // One xorshift step, scaled to lie from 0 up to but not including 1.
    double NextRandom() {
        randomState ^= randomState << 13;
        randomState ^= randomState >> 17;
        randomState ^= randomState << 5;
        return static_cast<double>(randomState) / 4294967296.0;
    }

    const Recipe& song;
    double rate;
    double stepSeconds;
    std::vector<float> mix;
    std::vector<float> scratch;
    uint32_t randomState;
    uint32_t voiceSeed = 0;
};

}  // namespace

double Sequencer::StepSeconds(const Recipe& song) { return 60.0 / song.tempo / song.stepsPerBeat; }

// Adds up whole steps and rounds once, so section lengths gather no rounding error.
size_t Sequencer::LengthSamples(const Recipe& song) {
    size_t steps = 0;
    for (const std::string& name : song.order) steps += SectionSteps(song, Named(song.sections, name));
    return static_cast<size_t>(std::lround(static_cast<double>(steps) * StepSeconds(song) * song.sampleRate));
}

std::vector<float> Sequencer::Render(const Recipe& song) { return Player(song).Play(); }

}  // namespace OrvekGames::Audio::Synth
