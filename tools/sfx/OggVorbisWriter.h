#pragma once

#include <string>
#include <vector>

namespace OrvekGames::Audio::Synth {

/// Mono Ogg Vorbis files for the songs: a minute of music is a few hundred kilobytes instead of
/// megabytes of PCM, and the game streams it. The same samples always give the same bytes.
class OggVorbisWriter {
public:
    /// The file bytes of `samples` (in [-1, 1]) at `sampleRate`, variable bit rate at `quality`
    /// (-0.1 to 1; 0.1 is about 60 kbit/s); false with the reason when the encoder refuses.
    static bool Encode(const std::vector<float>& samples, int sampleRate, float quality, std::string& bytes,
                       std::string& error);
};

}  // namespace OrvekGames::Audio::Synth
