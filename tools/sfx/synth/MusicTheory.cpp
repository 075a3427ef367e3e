/*
 * Converts musical notation into numbers the synthesiser can use: note names into semitone counts,
 * scale degrees into semitone offsets, and note numbers into frequencies. The functions keep no
 * state, and both tables and octaves work in steps of 12 semitones.
 */
#include "synth/MusicTheory.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace OrvekGames::Audio::Synth {

namespace {

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
// Semitones of C, D, E, F, G, A, B above C.
constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // indexed from 'A'

}  // namespace

// Twelve notes up doubles the frequency, so 81 gives 880 Hz; fractions give pitches between notes.
double MusicTheory::NoteFrequency(double noteNumber) { return 440.0 * std::exp2((noteNumber - 69.0) / 12.0); }

bool MusicTheory::ParseNoteName(const std::string& text, int& noteNumber) {
    if (text.size() < 2) return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semitone = kLetters[letter - 'A'];
    size_t at = 1;
    if (text[at] == '#') {
        ++semitone;
        ++at;
    } else if (text[at] == 'b') {
        --semitone;
        ++at;
    }
    // A name such as "F#" ends before its octave.
    if (at >= text.size()) return false;
    bool negative = false;
    if (text[at] == '-') {
        negative = true;
        ++at;
    }
    // Exactly one digit must remain, so "C10" is refused. The output is untouched on failure.
    if (at + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
    const int octave = (text[at] - '0') * (negative ? -1 : 1);
    // "Bb5" gives 6 * 12 + 10 = 82. An accidental may cross the octave: "Cb4" is 59.
    noteNumber = (octave + 1) * 12 + semitone;
    return true;
}

int MusicTheory::DegreeSemitones(Scale scale, int degree) {
    const int zeroBased = degree - 1;
    // Rounds down for negative values too, which plain division would not, so the index stays
    // within 0 to 6. Degree 8 gives 12; degree 0 gives octave -1 and index 6, which is -1 in
    // major.
    const int octave = zeroBased >= 0 ? zeroBased / 7 : -((6 - zeroBased) / 7);
    const int index = zeroBased - octave * 7;
    const int* steps = scale == Scale::Major ? kMajor : kMinor;
    return octave * 12 + steps[index];
}

}  // namespace OrvekGames::Audio::Synth
