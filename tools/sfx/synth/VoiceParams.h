#pragma once

namespace OrvekGames::Audio::Synth {

enum class Waveform { Square,
                      Saw,
                      Sine,
                      Triangle,
                      Noise };

/// Everything one synthesised voice needs: oscillator, pitch motion, envelope, filters and level.
/// Times are in seconds, pitch motion in octaves, vibrato depth in semitones, detune in cents.
struct VoiceParams {
    Waveform wave = Waveform::Square;
    double frequency = 440.0;
    double duty = 0.5;        // square only: the share of each period spent high
    double dutySweep = 0.0;   // change of duty per second
    double slide = 0.0;       // octaves per second
    double slideAccel = 0.0;  // octaves per second, per second
    double minFrequency = 20.0;
    double jumpRatio = 1.0;  // the pitch is multiplied by this once jumpAt has passed
    double jumpAt = 0.0;
    double vibratoDepth = 0.0;
    double vibratoSpeed = 5.0;
    double vibratoDelay = 0.0;
    double detune = 0.0;  // a second oscillator this many cents above, the first as far below

    double attack = 0.01;
    double sustain = 0.1;
    double punch = 0.0;  // extra level at the start of the sustain, fading to none at its end
    double decay = 0.2;
    double fade = 0.0;  // decibels lost per second from the end of the attack on

    double lowpass = 0.0;       // cutoff in hertz; 0 leaves the sound unfiltered
    double lowpassSweep = 0.0;  // octaves per second
    double resonance = 0.0;     // 0 (smooth) to 0.9 (ringing)
    double highpass = 0.0;      // cutoff in hertz; 0 is off

    double volume = 1.0;

    double Length() const { return attack + sustain + decay; }
};

}  // namespace OrvekGames::Audio::Synth
