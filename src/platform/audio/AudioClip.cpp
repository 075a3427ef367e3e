#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/reflect/Resources.h"

namespace Engine {

namespace {

uint32_t ReadLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint64_t ReadLe64(const unsigned char* p) {
    return static_cast<uint64_t>(ReadLe32(p)) | static_cast<uint64_t>(ReadLe32(p + 4)) << 32;
}

bool StartsWith(const std::string& bytes, const char* magic) {
    const size_t n = std::strlen(magic);
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

struct ClipFormat {
    double lengthSeconds = 0;
    int frequency = 0;
    int channels = 0;
};

// SDL decodes every WAV flavour it plays (PCM, float, ADPCM, mu-law), so its decoded size is the truth.
bool ReadWavFormat(const std::string& bytes, ClipFormat& format, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wav;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &wav, &samples, &length) == nullptr) {
        error = std::string("damaged WAV file: ") + SDL_GetError();
        return false;
    }
    SDL_FreeWAV(samples);
    const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(wav.format)) / 8 * wav.channels;
    if (wav.freq <= 0 || frameBytes <= 0) {
        error = "WAV file with no sample rate or channels";
        return false;
    }
    format.frequency = wav.freq;
    format.channels = wav.channels;
    format.lengthSeconds = static_cast<double>(length / static_cast<Uint32>(frameBytes)) / wav.freq;
    return true;
}

// An Ogg page: "OggS", version, flags, granule position (8), serial (4), sequence (4), checksum (4),
// segment count, segment table, then the packet data.
constexpr size_t kOggPageHeader = 27;

bool OggPageAt(const std::string& bytes, size_t at, uint64_t& granule, uint32_t& serial, size_t& dataStart) {
    if (at + kOggPageHeader > bytes.size() || bytes.compare(at, 4, "OggS") != 0) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    granule = ReadLe64(p + 6);
    serial = ReadLe32(p + 14);
    const size_t segments = p[26];
    dataStart = at + kOggPageHeader + segments;
    return dataStart <= bytes.size();
}

// Identification header: packet type 1, "vorbis", version (4), channels (1), rate (4).
bool ReadVorbisIdentification(const std::string& bytes, ClipFormat& format, uint32_t& serial, std::string& error) {
    uint64_t granule = 0;
    size_t data = 0;
    if (!OggPageAt(bytes, 0, granule, serial, data)) {
        error = "damaged Ogg file: truncated first page";
        return false;
    }
    if (data + 16 > bytes.size() || bytes.compare(data, 7, "\x01vorbis") != 0) {
        error = "Ogg file without a Vorbis stream (only Vorbis is supported)";
        return false;
    }
    const auto* id = reinterpret_cast<const unsigned char*>(bytes.data()) + data;
    format.channels = id[11];
    format.frequency = static_cast<int>(ReadLe32(id + 12));
    if (format.channels == 0 || format.frequency <= 0) {
        error = "damaged Ogg file: Vorbis header with no sample rate or channels";
        return false;
    }
    return true;
}

// The granule position (sample frames) of the stream's last page in `bytes`, searched from the end.
bool LastGranule(const std::string& bytes, uint32_t streamSerial, uint64_t& granule) {
    for (size_t at = bytes.size() >= 4 ? bytes.size() - 4 : 0; at > 0; --at) {
        uint32_t pageSerial = 0;
        size_t data = 0;
        if (bytes[at] != 'O' || !OggPageAt(bytes, at, granule, pageSerial, data)) continue;
        if (pageSerial != streamSerial || granule == ~uint64_t{0}) continue;
        return true;
    }
    return false;
}

// The length of a Vorbis stream is the granule position of its last page over the rate in the
// identification header; no decoding needed. `tail` holds the file's end when `head` does not.
bool ReadOggVorbisFormat(const std::string& head, const std::string& tail, ClipFormat& format, std::string& error) {
    uint32_t serial = 0;
    if (!ReadVorbisIdentification(head, format, serial, error)) return false;
    uint64_t granule = 0;
    if (!LastGranule(tail.empty() ? head : tail, serial, granule)) {
        error = "damaged Ogg file: no page gives the stream's length";
        return false;
    }
    format.lengthSeconds = static_cast<double>(granule) / format.frequency;
    return true;
}

// The fmt and data chunks of a plain PCM or float WAV give its length without decoding; other flavours
// (ADPCM, mu-law) are left to SDL. The data is cut to what the file holds, as SDL cuts it.
bool ReadPlainWavHeaders(const std::string& head, uint64_t fileSize, ClipFormat& format) {
    if (head.size() < 12 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(head.data());
    int blockAlign = 0;
    for (size_t at = 12; at + 8 <= head.size();) {
        const uint32_t size = ReadLe32(p + at + 4);
        const size_t body = at + 8;
        if (head.compare(at, 4, "fmt ") == 0) {
            if (body + 16 > head.size()) return false;
            const int tag = p[body] | p[body + 1] << 8;
            if (tag != 1 && tag != 3) return false;
            format.channels = p[body + 2] | p[body + 3] << 8;
            format.frequency = static_cast<int>(ReadLe32(p + body + 4));
            blockAlign = p[body + 12] | p[body + 13] << 8;
        } else if (head.compare(at, 4, "data") == 0) {
            if (blockAlign <= 0 || format.frequency <= 0 || format.channels <= 0) return false;
            const uint64_t bytes = std::min<uint64_t>(size, fileSize > body ? fileSize - body : 0);
            format.lengthSeconds = static_cast<double>(bytes / static_cast<uint64_t>(blockAlign)) / format.frequency;
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}

std::string LastSegment(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFileBytes(std::string name, std::string bytes, std::string& error) {
    ClipFormat format;
    Encoding encoding;
    if (StartsWith(bytes, "RIFF")) {
        encoding = Encoding::Wav;
        if (!ReadWavFormat(bytes, format, error)) return nullptr;
    } else if (StartsWith(bytes, "OggS")) {
        encoding = Encoding::OggVorbis;
        if (!ReadOggVorbisFormat(bytes, {}, format, error)) return nullptr;
    } else {
        error = "neither a WAV nor an Ogg file";
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->bytes = std::move(bytes);
    clip->lengthSeconds = format.lengthSeconds;
    clip->frequency = format.frequency;
    clip->channels = format.channels;
    clip->encoding = encoding;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFileEnds(std::string name, const std::string& head, const std::string& tail,
                                                   uint64_t fileSize, std::string& error) {
    ClipFormat format;
    Encoding encoding;
    if (StartsWith(head, "RIFF")) {
        encoding = Encoding::Wav;
        if (!ReadPlainWavHeaders(head, fileSize, format)) return nullptr;
    } else if (StartsWith(head, "OggS")) {
        encoding = Encoding::OggVorbis;
        if (!ReadOggVorbisFormat(head, tail, format, error)) return nullptr;
    } else {
        error = "neither a WAV nor an Ogg file";
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->lengthSeconds = format.lengthSeconds;
    clip->frequency = format.frequency;
    clip->channels = format.channels;
    clip->encoding = encoding;
    return clip;
}

namespace {

// Enough for a WAV's chunks before its samples, and for an Ogg page (at most 65,307 bytes).
constexpr size_t kHeaderBytes = 4096;
constexpr size_t kOggTailBytes = 70 * 1024;

// A clip from the ends of its file when no sound is wanted; null when the whole file must be read.
std::shared_ptr<AudioClip> ClipFromHeaders(const std::string& path, const std::string& file, std::string& error) {
    std::string head, tail;
    uint64_t size = 0;
    if (!ReadFileEnds(file, kHeaderBytes, kOggTailBytes, head, tail, size)) {
        error = file + ": cannot be read";
        return nullptr;
    }
    std::string reason;
    auto clip = AudioClip::FromFileEnds(LastSegment(path), head, tail, size, reason);
    if (!clip && !reason.empty()) error = file + ": " + reason;
    return clip;
}

}  // namespace

// "Sounds/Coin" is Sounds/Coin.wav, or Sounds/Coin.ogg when there is no WAV.
static const bool kAudioClipLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(AudioClip), [](Resources& resources, const std::string& path, std::string& error) -> std::shared_ptr<const void> {
        const bool hasWav = resources.Exists(path, ".wav");
        if (!hasWav && !resources.Exists(path, ".ogg")) {
            error = "no sound file " + resources.FilePath(path, ".wav") + " or .ogg";
            return nullptr;
        }
        const std::string file = resources.FilePath(path, hasWav ? ".wav" : ".ogg");
        if (!resources.SoundSamplesWanted()) {
            if (auto clip = ClipFromHeaders(path, file, error)) return clip;
            if (!error.empty()) return nullptr;
        }
        std::string bytes;
        if (!ReadTextFile(file, bytes)) {
            error = file + ": cannot be read";
            return nullptr;
        }
        std::string reason;
        auto clip = AudioClip::FromFileBytes(LastSegment(path), std::move(bytes), reason);
        if (!clip) error = file + ": " + reason;
        return clip;
    });
    return true;
}();

}  // namespace Engine
