#include "platform/audio/AudioClip.h"

#include <SDL.h>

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

// The length of a Vorbis stream is the granule position (sample frames) of its last page over the rate in
// the identification header; no decoding needed.
bool ReadOggVorbisFormat(const std::string& bytes, ClipFormat& format, std::string& error) {
    uint64_t granule = 0;
    uint32_t serial = 0;
    size_t data = 0;
    if (!OggPageAt(bytes, 0, granule, serial, data)) {
        error = "damaged Ogg file: truncated first page";
        return false;
    }
    // Identification header: packet type 1, "vorbis", version (4), channels (1), rate (4).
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
    const uint32_t streamSerial = serial;
    for (size_t at = bytes.size() >= 4 ? bytes.size() - 4 : 0; at > 0; --at) {
        uint32_t pageSerial = 0;
        if (bytes[at] != 'O' || !OggPageAt(bytes, at, granule, pageSerial, data)) continue;
        if (pageSerial != streamSerial || granule == ~uint64_t{0}) continue;
        format.lengthSeconds = static_cast<double>(granule) / format.frequency;
        return true;
    }
    error = "damaged Ogg file: no page gives the stream's length";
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
        if (!ReadOggVorbisFormat(bytes, format, error)) return nullptr;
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

// "Sounds/Coin" is Sounds/Coin.wav, or Sounds/Coin.ogg when there is no WAV.
static const bool kAudioClipLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(AudioClip), [](Resources& resources, const std::string& path,
                                                     std::string& error) -> std::shared_ptr<const void> {
        const bool hasWav = resources.Exists(path, ".wav");
        if (!hasWav && !resources.Exists(path, ".ogg")) {
            error = "no sound file " + resources.FilePath(path, ".wav") + " or .ogg";
            return nullptr;
        }
        const std::string file = resources.FilePath(path, hasWav ? ".wav" : ".ogg");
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
