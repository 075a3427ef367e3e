/*
 * Checks the sound synthesiser from recipe text to finished clip, and then the clips built from
 * the real recipes. Most tests parse a short recipe, render it to float samples and measure those:
 * length, peak, DC, pitch or brightness. The stages below, such as envelope, voice, sequencer,
 * mastering and WAV file, are also called directly where a test needs exact numbers or the sound
 * before mastering. The last part pairs each recipe on disk with its built sound file, and checks
 * that the audio config points at loaded clips.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/AudioConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/reflect/Resources.h"
#include "support/CaseNames.h"
#include "synth/ClipRenderer.h"
#include "synth/Envelope.h"
#include "synth/Mastering.h"
#include "synth/RecipeParser.h"
#include "synth/Sequencer.h"
#include "synth/SoundStats.h"
#include "synth/Voice.h"
#include "synth/WavFile.h"

namespace OrvekGames::Audio::Synth {
namespace {

namespace fs = std::filesystem;

// A recipe that does not parse fails the test with the parser's message, but an empty Recipe is
// returned so that the caller never reads a missing value.
Recipe MustParse(const std::string& text) {
    RecipeResult result = RecipeParser::Parse(text, "test.sfx");
    EXPECT_TRUE(result.recipe) << result.error;
    return result.recipe ? *result.recipe : Recipe{};
}

// Decibels of amplitude, hence the 20: -20 dB is a level of 0.1 and 0 dB is full scale, 1.0.
double DbToLevel(double db) { return std::pow(10.0, db / 20.0); }

// Upward zero crossings per second over [from, to) seconds: the frequency of a plain tone.
double CrossingRate(const std::vector<float>& samples, double rate, double from, double to) {
    const size_t first = static_cast<size_t>(from * rate);
    const size_t last = std::min(samples.size(), static_cast<size_t>(to * rate));
    int crossings = 0;
    // Starts one past the first sample because each step looks back at the one before. Only whole
    // crossings count, so a short window is coarse: over 0.1 s one crossing more or less moves the
    // answer by 10 Hz.
    for (size_t i = first + 1; i < last; ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ++crossings;
    }
    return crossings / (to - from);
}

// Reads four bytes, lowest first: 22 56 00 00 in hex gives 0x5622, which is 22050. Each char goes
// through unsigned char, since a signed one of 0x80 or more would spread ones over the higher
// bytes. The caller makes sure that at + 3 lies inside the string.
uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t Le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// --- WAV files

TEST(SfxWavTest, HeaderIsPlain16BitMonoPcmAndSamplesRoundAndClamp) {
    // Seven samples of two bytes after a 44-byte header make 58 bytes, so the size field at offset
    // 4 must say 50: it leaves out itself and the four letters before it.
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f};
    const std::string bytes = WavFile::Encode(samples, 22050);
    ASSERT_EQ(bytes.size(), 44u + 2 * samples.size());
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le32(bytes, 16), 16u);
    EXPECT_EQ(Le16(bytes, 20), 1) << "PCM";
    EXPECT_EQ(Le16(bytes, 22), 1) << "mono";
    EXPECT_EQ(Le32(bytes, 24), 22050u);
    EXPECT_EQ(Le32(bytes, 28), 44100u) << "bytes per second";
    EXPECT_EQ(Le16(bytes, 32), 2) << "bytes per frame";
    EXPECT_EQ(Le16(bytes, 34), 16);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(Le32(bytes, 40), 2 * samples.size());
    // The scale is 32767 both ways, so -1.0 gives -32767 and not -32768. Half of it, 16383.5,
    // rounds away from zero to 16384, and samples beyond full scale are held at the ends instead
    // of wrapping round.
    const int16_t expected[] = {0, 16384, -16384, 32767, -32767, 32767, -32767};
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(static_cast<int16_t>(Le16(bytes, 44 + 2 * i)), expected[i]) << "sample " << i;
    }
}

// 22050 samples at 22050 Hz last exactly one second, so an error of a single sample, about
// 0.000045 s, would already break the tolerance.
TEST(SfxWavTest, TheEngineReadsTheLengthAndRateOfAWrittenFile) {
    const std::vector<float> second(22050, 0.25f);
    std::string error;
    auto clip = Engine::AudioClip::FromFileBytes("Tone", WavFile::Encode(second, 22050), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_NEAR(clip->LengthExact(), 1.0, 1e-9);
}

TEST(SfxWavTest, DecodeRefusesDamagedFiles) {
    const std::string good = WavFile::Encode(std::vector<float>(100, 0.1f), 44100);
    std::vector<float> samples;
    int rate = 0;
    std::string error;
    ASSERT_TRUE(WavFile::Decode(good, samples, rate, error)) << error;
    EXPECT_EQ(samples.size(), 100u);
    EXPECT_EQ(rate, 44100);

    // The whole file is 244 bytes, 44 of header and 200 of samples. Cut to 100 it holds 56 bytes
    // of samples, while its header still promises 200.
    EXPECT_FALSE(WavFile::Decode(good.substr(0, 100), samples, rate, error)) << "cut short";
    EXPECT_NE(error.find("past the end"), std::string::npos) << error;
    std::string stereo = good;
    // Offset 22 is the low byte of the channel count, so this turns a mono file into one that
    // claims two channels.
    stereo[22] = 2;
    EXPECT_FALSE(WavFile::Decode(stereo, samples, rate, error));
    EXPECT_FALSE(WavFile::Decode("RIFX", samples, rate, error));
}

// --- envelopes

struct EnvelopeCase {
    // Stage lengths in seconds; rate is in samples per second. A sustain of zero lets the decay
    // follow straight on the attack.
    double attack, sustain, decay;
    double rate;
};

class SfxEnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(SfxEnvelopeTest, LastsItsStagesStartsAndEndsSilentAndPeaksAfterTheAttack) {
    const EnvelopeCase c = GetParam();
    // The third argument is the punch. At zero it leaves the sustain at 1.0, which the peak check
    // below relies on.
    Envelope envelope(c.attack, c.sustain, 0.0, c.decay, 0.0, c.rate);
    // Each stage is rounded to whole samples by itself and then added. For 0.002, 1.5 and 0.001 s
    // at 44100 Hz that is 88 + 66150 + 44 = 66282.
    const size_t expected = static_cast<size_t>(std::lround(c.attack * c.rate) + std::lround(c.sustain * c.rate) +
                                                std::lround(c.decay * c.rate));
    ASSERT_EQ(envelope.LengthSamples(), expected);
    std::vector<double> levels;
    // Asks for five levels more than the envelope has, to show that reading past the end gives
    // silence.
    for (size_t i = 0; i < expected + 5; ++i) levels.push_back(envelope.Next());
    EXPECT_EQ(levels.front(), 0.0) << "no click at the start";
    EXPECT_EQ(levels[expected - 1], 0.0) << "the decay ends on silence";
    for (size_t i = expected; i < levels.size(); ++i) EXPECT_EQ(levels[i], 0.0);
    for (size_t i = 1; i < envelope.AttackSamples(); ++i) EXPECT_GT(levels[i], levels[i - 1]) << "attack rises";
    EXPECT_NEAR(*std::max_element(levels.begin(), levels.end()), 1.0, 0.01);
    EXPECT_NEAR(levels[envelope.AttackSamples()], 1.0, 0.01) << "full level right after the attack";
}

INSTANTIATE_TEST_SUITE_P(Stages, SfxEnvelopeTest,
                         ::testing::Values(EnvelopeCase{0.01, 0.1, 0.2, 22050}, EnvelopeCase{0.3, 0.0, 0.5, 44100},
                                           EnvelopeCase{0.0005, 0.0, 0.02, 22050},
                                           EnvelopeCase{0.002, 1.5, 0.001, 44100}),
                         [](const auto& info) {
                             const EnvelopeCase& c = info.param;
                             char name[96];
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, while %g writes an attack of 0.0005 s as 0.5 with a dot. The
                             // text therefore goes through CaseName.
                             std::snprintf(name, sizeof name, "Attack%gmsSustain%gmsDecay%gmsAt%gHz", c.attack * 1000,
                                           c.sustain * 1000, c.decay * 1000, c.rate);
                             return TestSupport::CaseName(name);
                         });

// At 10000 Hz the attack takes samples 0 to 99, the sustain 100 to 1099 and the decay the next
// 1000. A punch of 0.5 starts the sustain at 1.5, has fallen to 1.25 at sample 600 and is nearly
// gone at 1099.
TEST(SfxEnvelopeTest, PunchStartsTheSustainHigherAndFadesToNone) {
    Envelope envelope(0.01, 0.1, 0.5, 0.1, 0.0, 10000);
    std::vector<double> levels;
    for (size_t i = 0; i < envelope.LengthSamples(); ++i) levels.push_back(envelope.Next());
    EXPECT_NEAR(levels[100], 1.5, 1e-9);
    EXPECT_NEAR(levels[600], 1.25, 0.01) << "half-way through the sustain";
    EXPECT_NEAR(levels[1099], 1.0, 0.01);
    EXPECT_LT(levels[1500], levels[1200]) << "decaying";
}

// --- voices and effects

const char* const kDutyEffect = R"(
# a lop-sided square: plenty of DC before mastering
effect
peak -3
layer
wave square
duty 0.15
freq 300
attack 0.01
sustain 0.2
decay 0.1
)";

// The length is attack, sustain and decay together, 0.01 + 0.2 + 0.1 = 0.31 s at 22050 Hz. A wave
// that spends 15% of its time on one side and 85% on the other has a mean of 0.7 of its amplitude,
// so the DC bound fails if mastering does not remove it.
TEST(SfxEffectTest, LastsItsEnvelopePeaksAtItsTargetAndHasNoDcOrClicks) {
    const Recipe recipe = MustParse(kDutyEffect);
    const std::vector<float> samples = ClipRenderer::Render(recipe);
    ASSERT_EQ(samples.size(), static_cast<size_t>(std::lround(0.31 * 22050)));
    const SoundStats stats = SoundStats::Measure(samples, 22050);
    EXPECT_NEAR(SoundStats::Decibels(stats.peak), -3.0, 0.01);
    EXPECT_LT(std::abs(stats.dc), 0.005) << "a 15% duty square is mostly DC until it is taken out";
    EXPECT_EQ(samples.front(), 0.0f);
    EXPECT_EQ(samples.back(), 0.0f);
}

// The second layer starts at 0.5 s and lasts 0.1 + 0.1 s, so it ends the effect at 0.7 s. The
// first is over at 0.31 s, and the window from 0.33 to 0.49 s keeps clear of both. The added text
// can begin with its own line because kDutyEffect ends in a newline.
TEST(SfxEffectTest, LayersStartAtTheirTimesAndTheLatestSetsTheLength) {
    Recipe recipe = MustParse(std::string(kDutyEffect) + "layer\nat 0.5\nwave sine\nattack 0.1\nsustain 0\ndecay 0.1\n");
    EXPECT_EQ(ClipRenderer::EffectLengthSamples(recipe), static_cast<size_t>(std::lround(0.7 * 22050)));
    const std::vector<float> samples = ClipRenderer::Render(recipe);
    double between = 0.0;
    for (size_t i = static_cast<size_t>(0.33 * 22050); i < static_cast<size_t>(0.49 * 22050); ++i) {
        between = std::max(between, static_cast<double>(std::abs(samples[i])));
    }
    EXPECT_LT(between, 1e-3) << "silence between the first layer's end and the second's start";
}

// Noise is the wave that could differ between runs. Two renders in one process must match sample
// for sample, so the noise may not carry on from where the last render left it.
TEST(SfxEffectTest, TheSameRecipeRendersTheSameSamples) {
    const Recipe recipe = MustParse("effect\nlayer\nwave noise\nattack 0\nsustain 0.1\ndecay 0.1\nlowpass 3000\n");
    EXPECT_EQ(ClipRenderer::Render(recipe), ClipRenderer::Render(recipe));
}

struct ToneCase {
    const char* wave;
    double frequency;
};

class SfxToneTest : public ::testing::TestWithParam<ToneCase> {};

// The middle 0.8 s is measured, away from both ends of the tone. At 440 Hz that is about 352
// crossings, and the 2% allowed is 8.8 Hz.
TEST_P(SfxToneTest, PlaysAtItsFrequency) {
    const ToneCase c = GetParam();
    const Recipe recipe = MustParse(std::string("effect\nlayer\nwave ") + c.wave + "\nfreq " +
                                    std::to_string(c.frequency) + "\nattack 0\nsustain 1\ndecay 0\n");
    const std::vector<float> samples = ClipRenderer::Render(recipe);
    EXPECT_NEAR(CrossingRate(samples, 22050, 0.1, 0.9), c.frequency, c.frequency * 0.02);
}

INSTANTIATE_TEST_SUITE_P(Waves, SfxToneTest,
                         ::testing::Values(ToneCase{"sine", 440}, ToneCase{"triangle", 262}, ToneCase{"square", 880},
                                           ToneCase{"saw", 330}),
                         [](const auto& info) { return std::string(info.param.wave); });

// The pitch after t seconds is 300 times 2 to the power t. Each window is compared with the pitch
// at its middle, about 311 Hz at 0.05 s and 580 Hz at 0.95 s. The tolerances are wide because a
// 0.1 s window counts in steps of 10 Hz.
TEST(SfxVoiceTest, ASlideOfAnOctaveASecondDoublesThePitch) {
    VoiceParams voice;
    voice.wave = Waveform::Sine;
    voice.frequency = 300;
    voice.slide = 1.0;
    voice.attack = 0;
    voice.sustain = 1.0;
    voice.decay = 0;
    // The buffer gets its size from the voice itself and is filled with zeros before Render is
    // given it.
    std::vector<float> samples(Voice::LengthSamples(voice, 22050), 0.0f);
    Voice::Render(voice, 22050, 1, 1.0, samples.data(), samples.size());
    EXPECT_NEAR(CrossingRate(samples, 22050, 0.0, 0.1), 300 * std::exp2(0.05), 15);
    EXPECT_NEAR(CrossingRate(samples, 22050, 0.9, 1.0), 300 * std::exp2(0.95), 25);
}

TEST(SfxVoiceTest, ALowPassDarkensTheSoundAndAHighPassBrightensIt) {
    // A saw has overtones at the multiples of its 220 Hz, so a filter has something to take away
    // on either side. Each filter is judged against the unfiltered sound and not against a fixed
    // frequency.
    auto centroid = [](const std::string& filter) {
        const Recipe recipe = MustParse("effect\nlayer\nwave saw\nfreq 220\nattack 0\nsustain 0.5\ndecay 0\n" + filter);
        return SoundStats::Measure(ClipRenderer::Render(recipe), 22050).centroidHz;
    };
    const double open = centroid("");
    EXPECT_LT(centroid("lowpass 600\n"), open * 0.6);
    EXPECT_GT(centroid("highpass 3000\n"), open * 1.5);
}

// --- songs

const char* const kSong = R"(
song
tempo 120
beats 4
steps 2
key C4
instrument pad
wave sine
attack 0.01
decay 0.05
instrument bell
wave triangle
length fixed
attack 0.001
sustain 0
decay 1.0
pattern chords pad
I - - - V - - -
pattern ring bell
. . . . . . . 5
section a
bars 2
play chords ring
order a a
)";

TEST(SfxSongTest, LastsItsSectionsInOrder) {
    const Recipe song = MustParse(kSong);
    // At tempo 120 a beat lasts 60 / 120 = 0.5 s, and two steps to a beat make 0.25 s.
    EXPECT_DOUBLE_EQ(Sequencer::StepSeconds(song), 0.25);
    // Two passes of a two-bar section of 4 beats of 2 steps: 32 steps of a quarter second.
    EXPECT_EQ(Sequencer::LengthSamples(song), static_cast<size_t>(8 * 44100));
    EXPECT_EQ(ClipRenderer::Render(song).size(), static_cast<size_t>(8 * 44100));
}

TEST(SfxSongTest, ANoteRingingPastTheEndCarriesOnAtTheStart) {
    Recipe song = MustParse(kSong);
    // With the chords gone, the first hit of the loop comes at 1.75 s. Sound in the first 0.1 s
    // can then only be the tail of the last hit, which starts at 7.75 s and runs past the end at 8
    // s.
    song.sections[0].patterns = {"ring"};
    const std::vector<float> mix = Sequencer::Render(song);
    // The bell's last hit starts a quarter second before the end and rings for a second.
    double start = 0.0;
    for (size_t i = 0; i < 4410; ++i) start = std::max(start, static_cast<double>(std::abs(mix[i])));
    EXPECT_GT(start, 0.05);
}

// The last sample must be below zero and the first at or above it, so the wave crosses zero just
// where the loop joins. The bound on the step between them keeps the jump too small to click.
TEST(SfxSongTest, TheMasteredLoopStartsOnAnUpwardZeroCrossing) {
    const std::vector<float> samples = ClipRenderer::Render(MustParse(kSong));
    ASSERT_GT(samples.size(), 2u);
    EXPECT_LT(samples.back(), 0.0f);
    EXPECT_GE(samples.front(), 0.0f);
    EXPECT_LT(samples.front() - samples.back(), 0.05f) << "the two samples round the seam are close to zero";
}

TEST(SfxSongTest, SwingDelaysTheOffBeatSteps) {
    Recipe song = MustParse(kSong);
    song.sections[0].patterns = {"ring"};
    // One pass of the section makes the loop 4 s long, with hits at 1.8 and 3.8 s once swing is
    // added.
    song.order = {"a"};
    song.swing = 0.2;
    const std::vector<float> mix = Sequencer::Render(song);
    // The hit is on step 7 of 8 in each bar: 1.75 s, plus a fifth of a 0.25 s step.
    auto firstSound = [&](double from) {
        // Returns -1 when nothing is heard, which no expected time can match.
        for (size_t i = static_cast<size_t>(from * 44100); i < mix.size(); ++i) {
            if (std::abs(mix[i]) > 1e-4) return static_cast<double>(i) / 44100;
        }
        return -1.0;
    };
    // The search starts at 1.2 s because the hit at 3.8 s rings for a second, wraps round the end
    // and sounds until about 0.8 s. The 3 ms allowed leave room for the attack to rise above the
    // threshold.
    EXPECT_NEAR(firstSound(1.2), 1.8, 0.003);
}

TEST(SfxMasteringTest, StartOnZeroCrossingKeepsTheLoopAndItsLength) {
    std::vector<float> ring;
    // One wave is about 125.7 samples long and starts at sin(1), about 0.84, so the ring does not
    // begin on a crossing by itself. The first upward one lies between samples 105 and 106.
    for (int i = 0; i < 1000; ++i) ring.push_back(static_cast<float>(std::sin(0.05 * i + 1.0)));
    std::vector<float> turned = ring;
    Mastering::StartOnZeroCrossing(turned, 1000);
    ASSERT_EQ(turned.size(), ring.size());
    EXPECT_LT(turned.back(), 0.0f);
    EXPECT_GE(turned.front(), 0.0f);
    // Sorting takes the order out of the comparison, so a turned ring passes, while a lost,
    // repeated or rescaled sample fails.
    std::vector<float> sortedA = ring, sortedB = turned;
    std::sort(sortedA.begin(), sortedA.end());
    std::sort(sortedB.begin(), sortedB.end());
    EXPECT_EQ(sortedA, sortedB) << "only turned round, nothing changed";
}

// A silent clip has a peak of zero, and a gain found by dividing by it would not be finite. The
// samples must stay exactly zero; a NaN would fail the comparison too.
TEST(SfxMasteringTest, ASilentClipStaysSilent) {
    std::vector<float> silence(100, 0.0f);
    Mastering::Limit(silence, 6.0, -3.0);
    for (float s : silence) EXPECT_EQ(s, 0.0f);
}

// --- recipe errors

struct RecipeErrorCase {
    const char* name;
    const char* text;
    const char* message;  // the whole message starts with "test.sfx:<line>: field '<field>'"
};

class SfxRecipeErrorTest : public ::testing::TestWithParam<RecipeErrorCase> {};

TEST_P(SfxRecipeErrorTest, NamesTheFileLineAndField) {
    const RecipeErrorCase c = GetParam();
    const RecipeResult result = RecipeParser::Parse(c.text, "test.sfx");
    EXPECT_FALSE(result.recipe);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. A row may therefore give just the beginning of a long message.
    EXPECT_EQ(result.error.rfind(c.message, 0), 0u) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SfxRecipeErrorTest,
    ::testing::Values(
        RecipeErrorCase{"Empty", "# nothing\n", "test.sfx:1: field 'effect': the file is empty"},
        RecipeErrorCase{"NoKind", "layer\n", "test.sfx:1: field 'layer': the file must start with 'effect' or 'song'"},
        RecipeErrorCase{"OutOfRange", "effect\nlayer\nduty 2\n",
                        "test.sfx:3: field 'duty': expected a number from 0 to 1, got 2"},
        RecipeErrorCase{"NotANumber", "effect\nlayer\n\nattack soon\n",
                        "test.sfx:4: field 'attack': expected a number, got 'soon'"},
        RecipeErrorCase{"BadNote", "effect\nlayer\nfreq H4\n", "test.sfx:3: field 'freq': expected a number"},
        RecipeErrorCase{"BadWave", "effect\nlayer\nwave bell\n", "test.sfx:3: field 'wave': expected square"},
        RecipeErrorCase{"UnknownField", "effect\nlayer\nsparkle 1\n",
                        "test.sfx:3: field 'sparkle': is not a layer field"},
        RecipeErrorCase{"TwoValues", "effect\nlayer\ndecay 0.1 0.2\n", "test.sfx:3: field 'decay': expected one value"},
        RecipeErrorCase{"NoLayers", "effect\nrate 44100\n", "test.sfx:2: field 'layer': an effect needs at least one layer"},
        RecipeErrorCase{"SongFieldInEffect", "effect\ntempo 90\n", "test.sfx:2: field 'tempo': is not an effect field"},
        RecipeErrorCase{"LayerInSong", "song\nlayer\n", "test.sfx:2: field 'layer': belongs in an effect"},
        RecipeErrorCase{"TempoRange", "song\ntempo 500\n", "test.sfx:2: field 'tempo': expected a number from 30 to 300"},
        RecipeErrorCase{"BadKey", "song\nkey Q4\n", "test.sfx:2: field 'key': expected a note name"},
        RecipeErrorCase{"BadStep", "song\ninstrument a\npattern p a\n1 2 9\n",
                        "test.sfx:4: field 'pattern p': '9' is not a step"},
        RecipeErrorCase{"UnknownInstrument",
                        "song\ninstrument a\npattern p b\n1\nsection s\nplay p\norder s\n",
                        "test.sfx:3: field 'pattern p': names no instrument 'b'"},
        RecipeErrorCase{"UnknownPattern", "song\ninstrument a\npattern p a\n1\nsection s\nplay p q\norder s\n",
                        "test.sfx:5: field 'play': section s names no pattern 'q'"},
        RecipeErrorCase{"UnknownSection", "song\ninstrument a\npattern p a\n1\nsection s\nplay p\norder s chorus\n",
                        "test.sfx:7: field 'order': names no section 'chorus'"},
        RecipeErrorCase{"NoOrder", "song\ninstrument a\npattern p a\n1\nsection s\nplay p\n",
                        "test.sfx:6: field 'order': a song needs an order of sections"},
        RecipeErrorCase{"TooLong", "song\ntempo 60\ninstrument a\npattern p a\n1\nsection s\nbars 200\nplay p\norder s\n",
                        "test.sfx:9: field 'order': the song would last 800 s"},
        RecipeErrorCase{"TwiceDefined", "song\ninstrument a\ninstrument a\n",
                        "test.sfx:3: field 'instrument': 'a' is already defined"}),
    TestSupport::ByName());

// With no text there is no line or field to name, so the message holds just the path and the
// reason.
TEST(SfxRecipeTest, AMissingFileIsNamed) {
    const RecipeResult result = RecipeParser::ParseFile("/no/such/folder/Boom.sfx");
    EXPECT_FALSE(result.recipe);
    EXPECT_EQ(result.error, "/no/such/folder/Boom.sfx: cannot be read");
}

TEST(SfxRecipeTest, NotesChordsAndOctaveMarksParse) {
    const Recipe song =
        MustParse("song\ninstrument a\npattern p a\n1 5, 3' 4# 7b - . x o V7 vi ii''\nsection s\nplay p\norder s\n");
    ASSERT_EQ(song.patterns.size(), 1u);
    const std::vector<Step>& steps = song.patterns[0].steps;
    // Twelve words give twelve steps, in order. A comma lowers a note by one octave and each
    // apostrophe raises it by one, so the last step, with two, has octave 2.
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_EQ(steps[1].degree, 5);
    EXPECT_EQ(steps[1].octave, -1);
    EXPECT_EQ(steps[2].octave, 1);
    EXPECT_EQ(steps[3].accidental, 1);
    EXPECT_EQ(steps[4].accidental, -1);
    EXPECT_EQ(steps[5].kind, Step::Kind::Hold);
    EXPECT_EQ(steps[6].kind, Step::Kind::Rest);
    EXPECT_EQ(steps[7].kind, Step::Kind::Hit);
    // Both x and o are hits; o is the softer one.
    EXPECT_LT(steps[8].velocity, steps[7].velocity);
    EXPECT_EQ(steps[9].kind, Step::Kind::Chord);
    EXPECT_TRUE(steps[9].seventh);
    // Roman numerals give the chord's degree in small letters as well: vi is 6 and ii is 2.
    EXPECT_EQ(steps[10].degree, 6);
    EXPECT_EQ(steps[11].degree, 2);
    EXPECT_EQ(steps[11].octave, 2);
}

// --- the clips the build made

struct BuiltClip {
    // File name without its extension, shared by the recipe and the sound built from it.
    std::string name;
    Recipe recipe;
    std::vector<float> samples;
    int rate = 0;
};

class SfxBuiltClipsTest : public ::testing::Test {
protected:
    // Pairs each .sfx recipe with its built file. Failures are recorded with EXPECT, so one bad
    // recipe or file does not hide the others, and its entry still joins the list. Directory order
    // is not fixed, so callers may not rely on the order of the clips.
    static std::vector<BuiltClip> Load() {
        std::vector<BuiltClip> clips;
        for (const auto& entry : fs::directory_iterator(fs::path(JELLY_SOURCE_DIR) / "tools/sfx/recipes")) {
            if (entry.path().extension() != ".sfx") continue;
            BuiltClip clip;
            clip.name = entry.path().stem().string();
            RecipeResult parsed = RecipeParser::ParseFile(entry.path().string());
            EXPECT_TRUE(parsed.recipe) << parsed.error;
            if (parsed.recipe) clip.recipe = *parsed.recipe;
            // The kind of recipe decides the extension to open, and a recipe that did not parse
            // counts as an effect here.
            const bool song = parsed.recipe && parsed.recipe->kind == Recipe::Kind::Song;
            std::ifstream in(fs::path(JELLY_ASSETS_DIR) / "Sounds" / (clip.name + (song ? ".ogg" : ".wav")),
                             std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            std::string error;
            if (song) {
                // Songs are built as Ogg Vorbis: the same render, and a file of exactly its length.
                clip.samples = ClipRenderer::Render(clip.recipe);
                // The samples of a song come from this fresh render and not from the file. Later
                // measurements of a song therefore describe the render, and the file is tied to it
                // by format, rate, length and size.
                clip.rate = clip.recipe.sampleRate;
                auto built = Engine::AudioClip::FromFileBytes(clip.name, bytes.str(), error);
                EXPECT_TRUE(built) << clip.name << ": " << error;
                if (built) {
                    EXPECT_EQ(built->FileEncoding(), Engine::AudioClip::Encoding::OggVorbis) << clip.name;
                    EXPECT_EQ(built->Frequency(), clip.rate) << clip.name;
                    EXPECT_DOUBLE_EQ(built->LengthExact(), static_cast<double>(clip.samples.size()) / clip.rate)
                        << clip.name;
                    // 16-bit PCM takes two bytes a sample and the limit is a quarter of a byte, an
                    // eighth of that. A 60 s song has 2646000 samples, about 5.3 MB as PCM, and
                    // must stay below 661500 bytes.
                    EXPECT_LT(bytes.str().size(), clip.samples.size() / 4) << clip.name << ": compressed well below 16-bit PCM";
                }
            } else {
                EXPECT_TRUE(WavFile::Decode(bytes.str(), clip.samples, clip.rate, error)) << clip.name << ": " << error;
            }
            clips.push_back(std::move(clip));
        }
        return clips;
    }
};

TEST_F(SfxBuiltClipsTest, EveryRecipeWasBuiltBelowFullScaleWithoutDcOrClicks) {
    const std::vector<BuiltClip> clips = Load();
    // Without a least count, an empty recipe folder would pass, since the loop would have nothing
    // to check.
    ASSERT_GE(clips.size(), 11u);
    for (const BuiltClip& clip : clips) {
        SCOPED_TRACE(clip.name);
        // An effect whose file could not be decoded may arrive here without samples, and the calls
        // to front and back below need at least one.
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_EQ(clip.rate, clip.recipe.sampleRate);
        const SoundStats stats = SoundStats::Measure(clip.samples, clip.rate);
        // -2.9 dB is a level of about 0.716. A clip mastered to a peak of -3 dB, about 0.708, fits
        // under it with a little room for rounding to 16 bits.
        EXPECT_LE(stats.peak, DbToLevel(-2.9)) << "headroom below full scale";
        EXPECT_GT(stats.rms, DbToLevel(-30.0)) << "not near silence";
        EXPECT_LT(std::abs(stats.dc), 0.002);
        // An effect plays once and so must begin and end on exact silence, whereas a song loops
        // and needs only a sign change at its seam.
        if (clip.recipe.kind == Recipe::Kind::Effect) {
            EXPECT_EQ(clip.samples.front(), 0.0f);
            EXPECT_EQ(clip.samples.back(), 0.0f);
            EXPECT_EQ(clip.rate, 22050);
            EXPECT_LT(stats.seconds, 3.0);
        } else {
            EXPECT_EQ(clip.rate, 44100);
            EXPECT_LE(clip.samples.back(), 0.0f) << "the loop's seam is a zero crossing";
            EXPECT_GE(clip.samples.front(), 0.0f);
            EXPECT_GE(stats.seconds, 60.0);
            EXPECT_GT(stats.centroidHz, 300.0);
            EXPECT_LT(stats.centroidHz, 3000.0) << "soft, not hissy";
        }
    }
}

TEST_F(SfxBuiltClipsTest, TheAudioConfigNamesBuiltClipsForEverySlotAndAPlaylistOfTunes) {
    Engine::Resources resources{JELLY_ASSETS_DIR};
    const Engine::Asset<AudioConfig> config = resources.Load<AudioConfig>("Configs/AudioConfig");
    ASSERT_TRUE(config);
    // Takes the address of each slot, so the list holds the config's own clips, and a missing one
    // fails without stopping the check of the rest.
    for (const AudioConfig::Clip* clip : {&config->damages, &config->enemyAttack, &config->boom, &config->heal,
                                          &config->magnit, &config->runnerFinish, &config->coinsDroppings,
                                          &config->uiButtons}) {
        EXPECT_TRUE(*clip) << "every slot has a clip";
    }
    // At least two tracks are needed to make a playlist; an empty one would also skip the loop
    // below unnoticed.
    ASSERT_GE(config->runnerBackMusic.size(), 2u);
    for (const AudioConfig::Clip& track : config->runnerBackMusic) {
        // Must stop the test on a missing track, because the next line reads the clip's length and
        // name through it.
        ASSERT_TRUE(track);
        EXPECT_GE(track->Length(), 60.0f) << track->Name();
    }
}

}  // namespace
}  // namespace OrvekGames::Audio::Synth
