#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

/// A sound loaded from a WAV or Ogg Vorbis file (Ogg Vorbis clips are songs: they stream as they play): its name, length and the encoded bytes the mixer decodes
/// when it first plays. Loaded through Resources by path ("Sounds/Coin" -> <assets>/Sounds/Coin.wav, or
/// .ogg when there is no .wav). The length comes from the file's headers, so it is known with no audio
/// device at all and is the same on every machine.
class AudioClip {
public:
    enum class Encoding { Wav,
                          OggVorbis };

    /// A clip from the whole contents of a WAV or Ogg Vorbis file; null with the reason in `error` when the
    /// bytes are neither or their headers are damaged. `name` is what sources are looked up by.
    static std::shared_ptr<AudioClip> FromFileBytes(std::string name, std::string bytes, std::string& error);
    /// A clip that knows its length and format but holds no sound, for runs that play none: read from the
    /// first `head` bytes of a PCM or float WAV file, or the first and last pages of an Ogg Vorbis file
    /// (`tail`, the file's last bytes, at least one page long). Null when the headers do not say enough
    /// (compressed WAV flavours), so the caller reads the whole file instead.
    static std::shared_ptr<AudioClip> FromFileEnds(std::string name, const std::string& head, const std::string& tail,
                                                   uint64_t fileSize, std::string& error);

    /// The last segment of the resource path ("Coin" for "Sounds/Coin").
    const std::string& Name() const { return name; }
    /// Seconds of sound, as the file's headers give it.
    float Length() const { return static_cast<float>(lengthSeconds); }
    double LengthExact() const { return lengthSeconds; }
    /// Sample frames per second and channels of the file.
    int Frequency() const { return frequency; }
    int Channels() const { return channels; }
    Encoding FileEncoding() const { return encoding; }
    /// The file as it was read; the mixer decodes it to its own format on first play. Empty for a clip read
    /// from its headers only.
    const std::string& FileBytes() const { return bytes; }
    bool HasSound() const { return !bytes.empty(); }

private:
    AudioClip() = default;

    std::string name;
    std::string bytes;
    double lengthSeconds = 0;
    int frequency = 0;
    int channels = 0;
    Encoding encoding = Encoding::Wav;
};

}  // namespace Engine
