/*
 * Turns float samples into the bytes of a WAV file and back, and puts such bytes on disk. The
 * header has one fixed layout, so Decode reads fields at set offsets that must match the order in
 * which Encode appends them. Numbers pass through the Put and Get helpers, which work byte by
 * byte, low byte first, whatever the machine's own byte order. Decode and Write report failure by
 * returning false with the reason in error.
 */
#include "synth/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace OrvekGames::Audio::Synth {

namespace {

constexpr size_t kHeaderBytes = 44;

void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

uint32_t Get16(const std::string& in, size_t at) {
    // Going through unsigned char stops a byte of 0x80 or more from sign-extending over the upper
    // bits.
    return static_cast<uint32_t>(static_cast<unsigned char>(in[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(in[at + 1])) << 8;
}

uint32_t Get32(const std::string& in, size_t at) { return Get16(in, at) | Get16(in, at + 2) << 16; }

}  // namespace

std::string WavFile::Encode(const std::vector<float>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(kHeaderBytes + dataBytes);
    out += "RIFF";
    // The RIFF size counts what follows this field: the other 36 header bytes and the data, so two
    // samples give 40.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);  // format chunk size
    Put16(out, 1);   // PCM
    Put16(out, 1);   // mono
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate) * 2);  // bytes per second
    Put16(out, 2);                                      // bytes per frame
    Put16(out, 16);                                     // bits per sample
    out += "data";
    Put32(out, dataBytes);
    for (float s : samples) {
        // Scaling by 32767 keeps both ends symmetric: -1 gives -32767, and 0.5 gives 16383.5,
        // which lround takes to 16384.
        const long value = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(value))));
    }
    return out;
}

bool WavFile::Decode(const std::string& bytes, std::vector<float>& samples, int& sampleRate, std::string& error) {
    if (bytes.size() < kHeaderBytes || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0) {
        error = "not a plain RIFF/WAVE file";
        return false;
    }
    if (Get16(bytes, 20) != 1 || Get16(bytes, 22) != 1 || Get16(bytes, 34) != 16) {
        error = "not 16-bit mono PCM";
        return false;
    }
    const uint32_t dataBytes = Get32(bytes, 40);
    if (dataBytes % 2 != 0 || kHeaderBytes + dataBytes > bytes.size()) {
        error = "the data chunk runs past the end of the file";
        return false;
    }
    // The outputs are first touched here, so a rejected file leaves the caller's samples and rate
    // as they were.
    sampleRate = static_cast<int>(Get32(bytes, 24));
    samples.resize(dataBytes / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The int16_t cast brings back the sign: bytes FF FF read as 65535 and become -1.
        samples[i] = static_cast<float>(static_cast<int16_t>(Get16(bytes, kHeaderBytes + 2 * i))) / 32767.0f;
    }
    return true;
}

bool WavFile::Write(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = path + ": cannot be written";
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The stream's block has ended, so the temporary file is closed before it is renamed.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": cannot be replaced (" + std::strerror(errno) + ")";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace OrvekGames::Audio::Synth
