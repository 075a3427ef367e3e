#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "synth/MusicTheory.h"
#include "synth/VoiceParams.h"

namespace OrvekGames::Audio::Synth {

/// One step of a pattern: a rest, a hold of the note before, a scale degree, a chord on a degree
/// (three or four scale notes stacked in thirds) or a hit of the instrument's own pitch.
struct Step {
    enum class Kind { Rest,
                      Hold,
                      Note,
                      Chord,
                      Hit };
    Kind kind = Kind::Rest;
    int degree = 1;
    int octave = 0;      // octaves above the instrument's register
    int accidental = 0;  // semitones: +1 sharp, -1 flat
    bool seventh = false;
    double velocity = 1.0;
};

/// A sound effect's voice and when it starts.
struct Layer {
    VoiceParams voice;
    double at = 0.0;
};

/// A song's voice, played at the pitch of each note. A gated instrument holds its sustain for as
/// long as the note; a fixed one always plays its envelope through (drums, plucks).
struct Instrument {
    std::string name;
    VoiceParams voice;
    bool gated = true;
    int octave = 0;  // relative to the song's key
    int line = 0;
};

struct Pattern {
    std::string name;
    std::string instrument;
    std::vector<Step> steps;
    int line = 0;
};

/// Patterns played together for some bars; a shorter pattern repeats to fill them.
struct Section {
    std::string name;
    int bars = 1;
    std::vector<std::string> patterns;
    int line = 0;
};

/// A parsed recipe file: either an effect (layers mixed together) or a song (instruments, patterns,
/// sections and the order they play in). The song loops as a whole.
struct Recipe {
    enum class Kind { Effect,
                      Song };
    Kind kind = Kind::Effect;
    std::string source;  // the file it came from, for messages
    int sampleRate = 22050;
    double peakDb = -3.0;
    double driveDb = 0.0;  // how hard the soft limiter is pushed
    uint32_t seed = 1;

    std::vector<Layer> layers;

    double tempo = 100.0;  // beats per minute
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    int keyNote = 60;
    Scale scale = Scale::Major;
    double swing = 0.0;     // share of a step the off-beat steps are late by
    double humanize = 0.0;  // random change of each note's loudness, as a share
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<Section> sections;
    std::vector<std::string> order;
};

}  // namespace OrvekGames::Audio::Synth
