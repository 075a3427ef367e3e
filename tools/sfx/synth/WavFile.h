#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrvekGames::Audio::Synth {

/// 16-bit mono PCM WAV files: the 44-byte RIFF header, then the samples.
class WavFile {
public:
    /// The file bytes of `samples` (clamped to [-1, 1], rounded to 16 bits) at `sampleRate`.
    static std::string Encode(const std::vector<float>& samples, int sampleRate);
    /// Reads a file written by Encode (16-bit mono PCM) back into samples in [-1, 1]; false with
    /// the reason in `error` for anything else.
    static bool Decode(const std::string& bytes, std::vector<float>& samples, int& sampleRate, std::string& error);
    /// Writes the file next to `path` and renames it into place, so a failed write leaves the old one.
    static bool Write(const std::string& path, const std::string& bytes, std::string& error);
};

}  // namespace OrvekGames::Audio::Synth
