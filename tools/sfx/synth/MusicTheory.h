#pragma once

#include <string>

namespace OrvekGames::Audio::Synth {

enum class Scale { Major,
                   Minor };

/// Note numbers count semitones with middle C (C4) at 60 and A4 = 440 Hz at 69.
class MusicTheory {
public:
    static double NoteFrequency(double noteNumber);
    /// "C4", "F#3", "Bb5" to a note number; false for anything else.
    static bool ParseNoteName(const std::string& text, int& noteNumber);
    /// Semitones above degree 1 of the scale for a 1-based degree; degrees past 7 climb octaves.
    static int DegreeSemitones(Scale scale, int degree);
};

}  // namespace OrvekGames::Audio::Synth
