// Audio on the dummy driver: clip lengths from the files' headers, loading by resource path, the playing
// state of sources on the audio clock (play, stop, loop, pause), and vibration recording with haptics.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/LogCapture.h"
#include "platform/input/Haptics.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "support/CaseNames.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Appends the low `bytes` bytes of value, least significant first, as WAV and Ogg store numbers:
// 8000 (0x1F40) in four bytes becomes 40 1F 00 00. `bytes` must not exceed 4, because shifting a
// 32-bit value by 32 or more is undefined.
void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A PCM WAV file of `frames` sample frames of a quiet square wave.
std::string MakeWav(int frequency, int channels, int bitsPerSample, uint32_t frames) {
    const uint32_t frameBytes = static_cast<uint32_t>(channels * bitsPerSample / 8);
    const uint32_t dataBytes = frames * frameBytes;
    std::string wav = "RIFF";
    // The RIFF size counts what follows it: 36 more header bytes (4 for WAVE, 24 for the format
    // chunk, 8 for the data chunk's header) plus the samples. The whole header therefore takes 44
    // bytes.
    PutLe(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);  // PCM
    PutLe(wav, static_cast<uint32_t>(channels), 2);
    PutLe(wav, static_cast<uint32_t>(frequency), 4);
    PutLe(wav, static_cast<uint32_t>(frequency) * frameBytes, 4);
    PutLe(wav, frameBytes, 2);
    PutLe(wav, static_cast<uint32_t>(bitsPerSample), 2);
    wav += "data";
    PutLe(wav, dataBytes, 4);
    for (uint32_t i = 0; i < dataBytes; ++i) wav += static_cast<char>((i / 64) % 2 ? 0x10 : 0xF0);
    return wav;
}

// Builds a page with a single segment: 27 fixed bytes, one length byte, then the packet. The
// packet must stay under 255 bytes, since a length byte of 255 means that it goes on in another
// segment. Pages of one stream share a serial.
std::string OggPage(uint64_t granule, uint32_t serial, uint32_t sequence, const std::string& packet) {
    std::string page = "OggS";
    page += '\0';                             // version
    page += sequence == 0 ? '\x02' : '\x00';  // first page of the stream
    PutLe(page, static_cast<uint32_t>(granule), 4);
    PutLe(page, static_cast<uint32_t>(granule >> 32), 4);
    PutLe(page, serial, 4);
    PutLe(page, sequence, 4);
    PutLe(page, 0, 4);  // checksum: the length reader does not need it
    page += '\x01';
    page += static_cast<char>(packet.size());
    return page + packet;
}

// The pages of a Vorbis stream that matter for its length: the identification header and the last page.
std::string MakeOggHeaders(int frequency, int channels, uint64_t lastGranule) {
    // After the type byte and "vorbis" come a version of 0, the channel count and the rate. The
    // zeros stand where the bit rates and block sizes go, which have no part in the length.
    std::string id = "\x01vorbis";
    PutLe(id, 0, 4);
    id += static_cast<char>(channels);
    PutLe(id, static_cast<uint32_t>(frequency), 4);
    id += std::string(15, '\0');
    // The middle page's granule of 4096 catches a reader that stops before the last page: at 44100
    // Hz it would report about 0.09 s. The first page takes 59 bytes, the last 31.
    return OggPage(0, 77, 0, id) + OggPage(4096, 77, 1, "audio") + OggPage(lastGranule, 77, 2, "end");
}

class AudioClipLength : public ::testing::TestWithParam<std::tuple<int, int, int, uint32_t, double>> {};

TEST_P(AudioClipLength, OfAWavComesFromItsFormatAndSize) {
    const auto [frequency, channels, bits, frames, seconds] = GetParam();
    std::string error;
    auto clip = AudioClip::FromFileBytes("Beep", MakeWav(frequency, channels, bits, frames), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_DOUBLE_EQ(clip->LengthExact(), seconds);
    EXPECT_EQ(clip->Frequency(), frequency);
    EXPECT_EQ(clip->Channels(), channels);
    EXPECT_EQ(clip->FileEncoding(), AudioClip::Encoding::Wav);

    // A run without sound reads only the headers, and must come to the same length.
    const std::string wav = MakeWav(frequency, channels, bits, frames);
    // These 64 bytes hold the 44-byte header and at most 20 bytes of samples, so the length cannot
    // come from counting them; the full size is passed separately.
    auto described = AudioClip::FromFileEnds("Beep", wav.substr(0, 64), "", wav.size(), error);
    ASSERT_TRUE(described) << error;
    EXPECT_DOUBLE_EQ(described->LengthExact(), seconds);
    EXPECT_EQ(described->Frequency(), frequency);
    EXPECT_FALSE(described->HasSound());
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioClipLength,
                         ::testing::Values(std::make_tuple(8000, 1, 16, 8000u, 1.0),
                                           std::make_tuple(22050, 2, 16, 11025u, 0.5),
                                           std::make_tuple(44100, 2, 8, 11025u, 0.25),
                                           std::make_tuple(48000, 1, 16, 0u, 0.0)),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores; the first case becomes
                             // 8000Hz1Channels16Bits8000Frames.
                             return std::to_string(std::get<0>(info.param)) + "Hz" + std::to_string(std::get<1>(info.param)) + "Channels" +
                                    std::to_string(std::get<2>(info.param)) + "Bits" + std::to_string(std::get<3>(info.param)) +
                                    "Frames";
                         });

TEST(AudioClip, OggLengthIsTheLastGranuleOverTheRate) {
    std::string error;
    auto clip = AudioClip::FromFileBytes("Music", MakeOggHeaders(44100, 2, 44100 * 3 / 2), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_DOUBLE_EQ(clip->LengthExact(), 1.5);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->FileEncoding(), AudioClip::Encoding::OggVorbis);

    // From its first page and its tail alone, as a run without sound reads it.
    const std::string ogg = MakeOggHeaders(44100, 2, 44100 * 3 / 2);
    // The last page takes 31 bytes, so a 40-byte tail opens in the middle of the page before it,
    // and the reader has to search for where the last one starts. The 60-byte head covers the
    // 59-byte first page.
    const std::string tail = ogg.substr(ogg.size() - 40);
    auto described = AudioClip::FromFileEnds("Music", ogg.substr(0, 60), tail, ogg.size(), error);
    ASSERT_TRUE(described) << error;
    EXPECT_DOUBLE_EQ(described->LengthExact(), 1.5);
    EXPECT_FALSE(described->HasSound());
}

struct BadClip {
    const char* name;
    std::string bytes;
    const char* error;  // a part of the message
};

class AudioClipError : public ::testing::TestWithParam<BadClip> {};

TEST_P(AudioClipError, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromFileBytes("x", GetParam().bytes, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The cuts decide which check fails: 30 bytes end the WAV 10 bytes into its 16-byte format block,
// and 58 bytes end the Ogg stream before its second page, leaving no granule but the first page's
// zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioClipError,
    ::testing::Values(BadClip{"Empty", "", "neither a WAV nor an Ogg file"},
                      BadClip{"Text", "hello, world", "neither a WAV nor an Ogg file"},
                      BadClip{"TruncatedWav", MakeWav(8000, 1, 16, 100).substr(0, 30), "damaged WAV file"},
                      BadClip{"TruncatedOgg", "OggS\0\0", "truncated first page"},
                      BadClip{"OggWithoutVorbis", OggPage(0, 1, 0, std::string("OpusHead") + std::string(11, '\0')),
                              "only Vorbis"},
                      BadClip{"OggWithoutLength", MakeOggHeaders(44100, 2, 0).substr(0, 58),
                              "no page gives the stream's length"}),
    [](const auto& param) { return std::string(param.param.name); });

// A headless runtime over a temporary assets folder, stepping frames of a quarter second (exact in
// binary, so lengths land on frame boundaries).
class AudioTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.25;

    AudioTest() : folder(MakeFolder()), runtime(Options(folder)) {}
    // The body runs before the members are destroyed, so the folder is removed while the runtime
    // still exists. The error_code form stores a failed removal in `ignored` instead of throwing
    // from the destructor.
    ~AudioTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    static fs::path MakeFolder() {
        // mkdtemp creates the folder and overwrites the six X characters in place, so it needs the
        // string's own buffer, and the changed pattern is the path to return.
        std::string pattern = (fs::temp_directory_path() / "jelly-audio-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
        return pattern;
    }
    static RuntimeOptions Options(const fs::path& root) {
        RuntimeOptions options;
        options.assetsRoot = root.string();
        options.headlessAudio = true;  // these tests are about the mixer too
        return options;
    }

    void WriteFile(const std::string& relative, const std::string& bytes) {
        fs::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative, std::ios::binary) << bytes;
    }
    /// A mono 8 kHz clip of the given length at Sounds/<name>.wav.
    Asset<AudioClip> Clip(const std::string& name, double seconds) {
        // The frame count is cut to a whole number; 0.5 s gives exactly 4000 frames.
        WriteFile("Sounds/" + name + ".wav", MakeWav(8000, 1, 16, static_cast<uint32_t>(seconds * 8000)));
        return runtime.GetResources().Load<AudioClip>("Sounds/" + name);
    }
    AudioSource& Source(const Asset<AudioClip>& clip) {
        AudioSource& source = runtime.GetScene().CreateNode("Audio").AddComponent<AudioSource>();
        source.clip = clip;
        return source;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(kFrame);
    }

    // Members are initialised in the order declared here, so folder must stay above runtime, whose
    // options are built from it.
    fs::path folder;
    Runtime runtime;
};

TEST_F(AudioTest, ClipsLoadByResourcePathPreferringWavOverOgg) {
    WriteFile("Sounds/Coin.ogg", MakeOggHeaders(44100, 1, 44100 * 2));
    Asset<AudioClip> ogg = runtime.GetResources().Load<AudioClip>("Sounds/Coin");
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->Name(), "Coin");
    EXPECT_DOUBLE_EQ(ogg->LengthExact(), 2.0);

    Asset<AudioClip> wav = Clip("Boom", 0.5);
    WriteFile("Sounds/Boom.ogg", MakeOggHeaders(44100, 1, 44100 * 2));
    // Clip loaded Boom before the Ogg existed. Without clearing the cache, the next Load could
    // hand back that clip and prove nothing about the preference.
    runtime.GetResources().ClearCache();
    wav = runtime.GetResources().Load<AudioClip>("Sounds/Boom");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->FileEncoding(), AudioClip::Encoding::Wav);
    EXPECT_DOUBLE_EQ(wav->LengthExact(), 0.5);
}

TEST_F(AudioTest, AMissingOrDamagedClipLoadsAsNothingAndSaysWhich) {
    std::string error;
    EXPECT_FALSE(runtime.GetResources().Load<AudioClip>("Sounds/None", &error));
    EXPECT_NE(error.find("Sounds/None.wav"), std::string::npos) << error;

    // Both tags are present but no chunk follows, so the file is recognised as a WAV and then
    // refused as damaged.
    WriteFile("Sounds/Broken.wav", "RIFF0000WAVE");
    error.clear();
    EXPECT_FALSE(runtime.GetResources().Load<AudioClip>("Sounds/Broken", &error));
    EXPECT_NE(error.find("Broken.wav: damaged WAV file"), std::string::npos) << error;
}

TEST_F(AudioTest, HeadlessSoundPlaysOnTheDummyDriver) {
    AudioSource& source = Source(Clip("Coin", 1.0));
    source.Play();
    EXPECT_TRUE(runtime.Audio().DeviceOpen());
    EXPECT_EQ(runtime.Audio().DriverName(), "dummy");
}

TEST_F(AudioTest, ASongStreamsFromItsOggFileOnTheMusicStream) {
    // The build's own song: Ogg Vorbis, written by the synthesiser.
    std::ifstream in(fs::path(JELLY_ASSETS_DIR) / "Sounds" / "Music_Meadow.ogg", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    WriteFile("Sounds/Song.ogg", bytes);
    WriteFile("Sounds/Other.ogg", bytes);
    LogCapture log;
    AudioSource& song = Source(runtime.GetResources().Load<AudioClip>("Sounds/Song"));
    song.music = true;
    song.SetLoop(true);
    song.Play();
    EXPECT_TRUE(runtime.Audio().DeviceOpen());
    EXPECT_TRUE(song.IsPlaying());
    Frames(2);
    // The next track takes the stream over; the first one still counts as playing until stopped.
    AudioSource& other = Source(runtime.GetResources().Load<AudioClip>("Sounds/Other"));
    other.music = true;
    other.Play();
    // The first song lost the stream when the second began, so stopping it must change its own
    // state and leave the other track running.
    song.Stop();
    EXPECT_FALSE(song.IsPlaying());
    EXPECT_TRUE(other.IsPlaying());
    Frames(2);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "does not decode")) << "both songs decoded as they streamed";
}

TEST_F(AudioTest, AOneShotPlaysForTheClipsLengthOnTheFrameClock) {
    AudioSource& source = Source(Clip("Coin", 1.0));
    EXPECT_FLOAT_EQ(source.Length(), 1.0f);
    EXPECT_FALSE(source.IsPlaying());
    // A frame passes before Play so that time has to be counted from Play, not from the runtime's
    // start.
    Frames(1);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Frames(3);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.75f);
    // The fourth frame brings the time to exactly 1.0 s: a sound has ended once the elapsed time
    // reaches its length, without having to pass it.
    Frames(1);
    EXPECT_FALSE(source.IsPlaying()) << "a second of frames has passed";
    Frames(4);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, StopEndsItAtOnceAndPlayStartsOver) {
    AudioSource& source = Source(Clip("Coin", 1.0));
    source.Play();
    Frames(2);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Half a second had passed before Stop. If Play resumed from there, three more frames would
    // make 1.25 s and the source would have ended.
    source.Play();
    Frames(3);
    EXPECT_TRUE(source.IsPlaying()) << "played again from the start, so 0.75 s in";
    // Restarting at 0.75 s puts the time back to zero, so three more frames leave it playing and
    // the fourth ends it.
    source.Play();  // restart while playing
    Frames(3);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, ALoopingSourcePlaysUntilStopped) {
    AudioSource& source = Source(Clip("Music", 0.5));
    source.SetLoop(true);
    source.Play();
    Frames(40);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, LoopingTurnedOnMidPassKeepsItGoing) {
    AudioSource& source = Source(Clip("Music", 1.0));
    source.Play();
    source.SetLoop(true);  // what the playlist does: play, then loop
    // Ten frames are 2.5 s, past the single pass that Play began, so SetLoop has to affect a sound
    // already playing.
    Frames(10);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, LoopingTurnedOnAfterTheEndDoesNotRevive) {
    AudioSource& source = Source(Clip("Coin", 0.5));
    source.Play();
    // Two frames use up the 0.5 s clip exactly. The source has ended by then, and setting the loop
    // flag must not undo that.
    Frames(2);
    source.SetLoop(true);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, LoopingTurnedOffEndsAtTheEndOfTheCurrentPass) {
    AudioSource& source = Source(Clip("Music", 1.0));
    source.SetLoop(true);
    source.Play();
    Frames(9);  // 2.25 s: a quarter into the third pass
    // At 2.25 s more than one clip length has passed, so the end must be reckoned from the current
    // pass, which began at 2.0 s. Two frames reach 2.75 s and still play; the next reaches 3.0 s
    // and ends it.
    source.SetLoop(false);
    EXPECT_TRUE(source.IsPlaying());
    Frames(2);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, WithoutAClipNothingPlays) {
    AudioSource& source = Source({});
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Length(), 0.0f);
}

TEST_F(AudioTest, PlayOnStartPlaysInTheFirstFrame) {
    AudioSource& source = Source(Clip("Coin", 1.0));
    // The flag is set after the component was added and still counts, so it has to be read when
    // the first frame runs, not when the component is made.
    source.playOnStart = true;
    EXPECT_FALSE(source.IsPlaying());
    Frames(1);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, SwitchingTheSourceOffOrDestroyingItStopsIt) {
    // Five seconds outlast everything this test does, so a source found stopped cannot simply have
    // reached its end.
    AudioSource& source = Source(Clip("Coin", 5.0));
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    source.SetEnabled(true);
    EXPECT_FALSE(source.IsPlaying()) << "switching back on does not resume";

    source.SetLoop(true);
    source.Play();
    runtime.GetScene().Destroy(source.Node());
    Frames(1);  // the destroy callbacks run; the mixer channel is released with it
}

TEST_F(AudioTest, PauseHoldsSoundsWhereTheyAre) {
    AudioSource& source = Source(Clip("Coin", 1.0));
    source.Play();
    Frames(2);
    runtime.EnterBackground();
    EXPECT_TRUE(runtime.Audio().Paused());
    // Frames keep coming in the background: these 20 make 5 s, five times the clip's length, yet
    // the audio clock stays at 0.5 s.
    Frames(20);
    EXPECT_TRUE(source.IsPlaying()) << "no audio time passes in the background";
    runtime.EnterForeground();
    Frames(1);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying()) << "half a second before and half after the pause";
}

TEST_F(AudioTest, ASoundStartedWhilePausedWaitsForTheResume) {
    AudioSource& source = Source(Clip("Coin", 0.5));
    runtime.Audio().Pause();
    source.Play();
    // Two seconds of frames pass for a half-second clip. Its start was taken on a halted clock, so
    // the full 0.5 s remains for the two frames after Resume.
    Frames(8);
    EXPECT_TRUE(source.IsPlaying());
    runtime.Audio().Resume();
    Frames(2);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, AClipTheMixerCannotDecodeStillKeepsItsTime) {
    // The headers give a length, but there is no Vorbis data behind them.
    WriteFile("Sounds/Hollow.ogg", MakeOggHeaders(8000, 1, 8000));
    LogCapture log;
    AudioSource& source = Source(runtime.GetResources().Load<AudioClip>("Sounds/Hollow"));
    source.Play();
    // A clip that fails to decode costs a warning, not its timing: the headers' 8000 samples at
    // 8000 Hz still keep the source playing for one second, so code that waits on IsPlaying
    // behaves as usual.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Hollow does not decode"));
    Frames(3);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, ManySourcesPlayAtOnceBeyondTheMixerChannels) {
    Asset<AudioClip> clip = Clip("Coin", 1.0);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) sources.push_back(&Source(clip));
    // The playing state follows the clock and not whether a source gets a mixer channel, so all
    // forty start and end together.
    for (AudioSource* s : sources) s->Play();
    for (AudioSource* s : sources) EXPECT_TRUE(s->IsPlaying());
    Frames(4);
    for (AudioSource* s : sources) EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, MasterAndSourceVolumesStayBetweenZeroAndOne) {
    AudioSystem& audio = runtime.Audio();
    audio.SetSoundVolume(1.5f);
    audio.SetMusicVolume(-2);
    EXPECT_FLOAT_EQ(audio.SoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.0f);
    AudioSource& source = Source(Clip("Coin", 1.0));
    source.Play();
    source.SetVolume(3);
    EXPECT_FLOAT_EQ(source.volume, 1.0f);
    audio.SetSoundVolume(0.25f);
    EXPECT_TRUE(source.IsPlaying()) << "volume changes do not touch the timing";
}

// Headless runs that do not ask for sound never open the mixer and read only the clips' headers, yet
// every clip of the game has the length its decoded samples give, so the game's timing is the same.
TEST(AudioWithoutSound, TheGamesClipsKeepTheirLengthsAndSourcesTheirTimingWithNoMixer) {
    // headlessAudio keeps its default here, and the assertion below confirms that this means no
    // sound; otherwise the loop would not compare header lengths with decoded ones.
    RuntimeOptions silent;
    silent.assetsRoot = JELLY_ASSETS_DIR;
    Runtime runtime(silent);
    ASSERT_FALSE(runtime.AudioOn());
    // A Resources made on its own, outside the silent runtime, decodes the clips in full and so
    // supplies the reference lengths.
    Resources decoding(JELLY_ASSETS_DIR);
    int clips = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(JELLY_ASSETS_DIR) / "Sounds")) {
        const std::string path = "Sounds/" + entry.path().stem().string();
        Asset<AudioClip> described = runtime.GetResources().Load<AudioClip>(path);
        Asset<AudioClip> decoded = decoding.Load<AudioClip>(path);
        ASSERT_TRUE(described && decoded) << path;
        EXPECT_FALSE(described->HasSound()) << path;
        EXPECT_TRUE(decoded->HasSound()) << path;
        EXPECT_DOUBLE_EQ(described->LengthExact(), decoded->LengthExact()) << path;
        ++clips;
    }
    // An empty folder would pass the loop without a single comparison.
    EXPECT_GT(clips, 0);

    Asset<AudioClip> coin = runtime.GetResources().Load<AudioClip>("Sounds/Coins");
    ASSERT_TRUE(coin);
    AudioSource& source = runtime.GetScene().CreateNode("Audio").AddComponent<AudioSource>();
    source.clip = coin;
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FALSE(runtime.Audio().DeviceOpen()) << "no mixer for a run without sound";
    // The product is cut to whole frames, which loses up to one; two extra frames cover that and
    // the rounding of 1/60. A 0.51 s clip gives 30 + 2 = 32 frames, about 0.53 s.
    const int frames = static_cast<int>(coin->LengthExact() * 60.0) + 2;
    for (int i = 0; i < frames; ++i) runtime.Frame(1.0 / 60.0);
    EXPECT_FALSE(source.IsPlaying()) << "the clip's length has passed on the audio clock";
}

TEST(AudioSourceType, IsKnownToContentFilesWithItsFields) {
    const TypeInfo* type = TypeRegistry::FindComponent("AudioSource");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    for (const FieldInfo& field : type->fields) names.push_back(field.name);
    // Vectors compare in order, so the order of registration counts too, and adding, renaming or
    // moving a field means changing this list.
    EXPECT_EQ(names, (std::vector<std::string>{"clip", "loop", "volume", "playOnStart", "music"}));
}

TEST(AudioSystem, TwoSystemsShareTheMixerAndCloseItWithTheLast) {
    // Held by pointer so that it can be destroyed while the second system lives. The mixer has to
    // stay open until its last user goes.
    auto first = std::make_unique<AudioSystem>();
    AudioSystem second;
    ASSERT_TRUE(first->OpenDevice());
    ASSERT_TRUE(second.OpenDevice());
    first.reset();
    EXPECT_TRUE(second.DeviceOpen());
    EXPECT_EQ(second.DriverName(), "dummy");
}

TEST(AudioSystem, AWindowedRunWithoutAUsableDeviceFallsBackToTheDummyDriver) {
    // An audio driver that does not exist stands for a machine with no sound hardware.
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // The pointer from getenv may not survive setenv, so the value is copied; `previous` is then
    // used just to tell an unset variable from an empty one.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    {
        AudioSystem audio(nullptr, false);
        // EXPECT rather than ASSERT: a fatal failure would leave the test before the variable is
        // restored, and later tests in this process would inherit the false driver.
        EXPECT_TRUE(audio.OpenDevice());
        EXPECT_EQ(audio.DriverName(), "dummy");
    }
    if (previous != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "using the dummy driver"));
}

TEST(Vibration, RequestsAreRecordedWhetherOrNotARumbleDeviceExists) {
    Runtime runtime;
    Device& device = runtime.GetDevice();
    std::vector<int> backend;
    device.SetVibrationBackend([&backend](int milliseconds) { backend.push_back(milliseconds); });
    {
        Haptics haptics(device);
        // The backend list below holds where no rumble device takes the requests, so a machine
        // with one skips the test; GTEST_SKIP returns at once.
        if (haptics.HasRumble()) GTEST_SKIP() << "a real rumble device is attached: " << haptics.RumbleName();
        device.Vibrate(150);
        device.Vibrate(300);
    }
    // The haptics object is gone by now, and the request must still reach the backend bound before
    // it was made.
    device.Vibrate(20);
    EXPECT_EQ(device.Vibrations(), (std::vector<int>{150, 300, 20}));
    EXPECT_EQ(backend, (std::vector<int>{150, 300, 20})) << "without rumble the bound backend is left alone";
}

}  // namespace
}  // namespace Engine
