// The audio manager: one source per clip under one container node, the background playlist and
// the play-after task, on the headless (silent) audio system.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/SimpleAudioManager.h"
#include "audio/Vibration.h"
#include "config/AudioConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/LogCapture.h"
#include "platform/scene/Scene.h"

using namespace OrvekGames::Audio;
using Clip = Engine::Asset<Engine::AudioClip>;

namespace {

// Builds silent WAV clips of known lengths in memory and plays them through the audio manager on
// frames of 0.05 s, so the moment a track changes can be worked out and checked. The manager
// creates its container and sources on first request and finds a source again by its clip's name.
// The playlist tests compare the tracks that are playing with a timeline added up from the clip
// lengths. The fixture keeps a shared pointer to the config, so a test can swap clips before they
// are first asked for.
constexpr int kRate = 8000;

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
    // The lowest byte goes first, as WAV requires: 8000 is 0x1F40, so in four bytes it is written
    // as 40 1F 00 00.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

/// A silent mono 8-bit WAV clip of the given length.
Clip MakeClip(const std::string& name, double seconds) {
    // One byte per frame makes the data size equal to the number of frames: 1.0 s gives 8000
    // bytes.
    const uint32_t dataSize = static_cast<uint32_t>(seconds * kRate);
    std::string wav = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the 44-byte header, which gives 36 plus the
    // data: 8036 for one second.
    PutLittleEndian(wav, 36 + dataSize, 4);
    wav += "WAVEfmt ";
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2);      // PCM
    PutLittleEndian(wav, 1, 2);      // mono
    PutLittleEndian(wav, kRate, 4);  // frames per second
    PutLittleEndian(wav, kRate, 4);  // bytes per second
    PutLittleEndian(wav, 1, 2);      // bytes per frame
    PutLittleEndian(wav, 8, 2);      // bits per sample
    wav += "data";
    PutLittleEndian(wav, dataSize, 4);
    // 8-bit WAV samples are unsigned, so silence is the middle value 0x80. Zeros would be full
    // negative deflection.
    wav.append(dataSize, static_cast<char>(0x80));
    std::string error;
    auto clip = Engine::AudioClip::FromFileBytes(name, wav, error);
    // ASSERT needs a function that returns void, so a clip that fails to load is reported here and
    // then returned empty.
    EXPECT_TRUE(clip) << error;
    return Clip(clip, "Sounds/" + name);
}

class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() {
        config = std::make_shared<AudioConfig>();
        // Three different lengths put the track changes at uneven times, so a track playing out of
        // turn shows up in the timelines.
        config->runnerBackMusic = {MakeClip("Track0", 1.0), MakeClip("Track1", 2.0), MakeClip("Track2", 0.5)};
        config->damages = MakeClip("Damages", 0.2);
        config->enemyAttack = MakeClip("EnemyAttack", 0.3);
        config->boom = MakeClip("Boom", 0.8);
        config->heal = MakeClip("Heal", 0.4);
        config->magnit = MakeClip("Magnit", 0.25);
        config->runnerFinish = MakeClip("RunnerFinish", 1.5);
        config->coinsDroppings = MakeClip("CoinsDroppings", 0.6);
        config->uiButtons = MakeClip("UiButtons", 0.1);
        audio = &runtime.GetScene().CreateNode("Audio").AddComponent<SimpleAudioManager>();
        audio->audioConfig = Engine::Asset<AudioConfig>(config, "Configs/AudioConfig");
    }

    void Advance(double seconds) {
        const double step = 0.05;
        // Time moves in whole frames of 0.05 s. The tolerance keeps rounding in the running sum
        // from adding a frame, so 0.5 s is ten frames and not eleven.
        for (double done = 0; done < seconds - 1e-9; done += step) runtime.Frame(step);
    }
    int SourceCount() const {
        Engine::SceneNode* container = audio->AudioContainer();
        if (!container) return 0;
        std::vector<Engine::AudioSource*> sources;
        container->GetComponents(sources);
        return static_cast<int>(sources.size());
    }
    /// The playlist tracks now playing, by index.
    std::vector<int> PlayingTracks() {
        std::vector<int> playing;
        for (int i = 0; i < 3; ++i) {
            // Asking for a track creates its source if there is none yet, and a new source is
            // silent. The playlist must still hold its three tracks, because the result is used
            // without a null check.
            if (audio->GetBackMusic(i)->IsPlaying()) playing.push_back(i);
        }
        return playing;
    }

    Engine::LogCapture log;
    Engine::Runtime runtime;
    std::shared_ptr<AudioConfig> config;
    SimpleAudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, TheFirstRequestMakesTheContainerWithThreeSourcesReady) {
    EXPECT_EQ(audio->AudioContainer(), nullptr);
    Engine::AudioSource* boom = audio->GetBoom();
    ASSERT_NE(boom, nullptr);
    Engine::SceneNode* container = audio->AudioContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Name(), "AudioContainer");
    EXPECT_EQ(container->Parent(), nullptr) << "at the scene root";
    // The container is created with three sources already on it, and the clip that was asked for
    // comes fourth.
    EXPECT_EQ(SourceCount(), 4) << "damages, coins, buttons, then the boom";
    std::vector<Engine::AudioSource*> sources;
    container->GetComponents(sources);
    EXPECT_EQ(sources[0]->clip->Name(), "Damages");
    EXPECT_EQ(sources[1]->clip->Name(), "CoinsDroppings");
    EXPECT_EQ(sources[2]->clip->Name(), "UiButtons");
    for (Engine::AudioSource* source : sources) {
        EXPECT_FALSE(source->Loop());
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_F(AudioManagerTest, EachClipHasOneSource) {
    Engine::AudioSource* first = audio->GetHeal();
    EXPECT_EQ(audio->GetHeal(), first);
    EXPECT_EQ(audio->GetDamages(), audio->GetDamages());
    EXPECT_NE(audio->GetHeal(), audio->GetMagnit());
    EXPECT_EQ(audio->GetMagnit()->clip->Name(), "Magnit");
    EXPECT_EQ(audio->GetRunnerFinish()->clip->Name(), "RunnerFinish");
    EXPECT_EQ(audio->GetEnemyAttack()->clip->Name(), "EnemyAttack");
    EXPECT_EQ(audio->GetUIButtons()->clip->Name(), "UiButtons");
    EXPECT_EQ(audio->GetCoinsDroppings()->clip->Name(), "CoinsDroppings");
    EXPECT_EQ(audio->GetBackMusic(), audio->GetBackMusic(0)) << "the game's music is the playlist's first track";
}

TEST_F(AudioManagerTest, TwoClipsOfOneNameShareTheFirstSource) {
    // Sources are looked up by clip name, and this clip takes the name of the 0.25 s one. A length
    // of 3 s on the second lookup therefore shows whose source was kept.
    config->heal = MakeClip("Magnit", 3.0);
    Engine::AudioSource* heal = audio->GetHeal();
    EXPECT_EQ(audio->GetMagnit(), heal);
    EXPECT_FLOAT_EQ(audio->GetMagnit()->Length(), 3.0f) << "the first one asked for keeps the source";
}

TEST_F(AudioManagerTest, AMissingClipHasNoSourceAndAddsNone) {
    config->boom = Clip();
    EXPECT_EQ(audio->GetBoom(), nullptr);
    // The container and its three ready sources are still made, although the request itself
    // returns null.
    EXPECT_EQ(SourceCount(), 3);
}

TEST_F(AudioManagerTest, ADestroyedContainerIsMadeAgain) {
    Engine::AudioSource* before = audio->GetHeal();
    Engine::Ref<Engine::AudioSource> old(before);
    runtime.GetScene().Destroy(*audio->AudioContainer());
    // A frame passes so that the destruction has taken effect before the reference is checked.
    // `before` dangles from then on.
    runtime.Frame(0.05);
    EXPECT_FALSE(old);
    Engine::AudioSource* after = audio->GetHeal();
    ASSERT_NE(after, nullptr);
    // The new container again starts with its three sources, and the heal makes four.
    EXPECT_EQ(SourceCount(), 4);
}

TEST_F(AudioManagerTest, CheckedIndexFallsBackToTheFirstTrack) {
    struct Case {
        int32_t written;
        int32_t stored;
    };
    // With three tracks, 2 is the last valid index. Anything outside goes to 0 and not to the
    // nearest end, so 3 becomes 0 rather than 2.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{2, 2}, Case{3, 0}, Case{99, 0}}) {
        audio->SetCheckedIndex(c.written);
        EXPECT_EQ(audio->CheckedIndex(), c.stored) << "written " << c.written;
    }
}

TEST_F(AudioManagerTest, AnOutOfRangeStartPlaysThePlaylistFromTheFirstTrack) {
    audio->PlayGameBackMusic(5);
    EXPECT_TRUE(audio->IsPlayingSounds);
    // Tracks last 1, 2 and 0.5 seconds: 0 until 1 s, 1 until 3 s, 2 until 3.5 s, then 0 again.
    const struct {
        double at;
        int track;
    } timeline[] = {{0.5, 0}, {1.5, 1}, {3.25, 2}, {3.75, 0}, {5.0, 1}};
    double now = 0;
    for (const auto& point : timeline) {
        // The timeline holds times since the start, so only the difference is advanced. Each point
        // lies at least a quarter second away from a change, which leaves room for a change that
        // comes a few frames late.
        Advance(point.at - now);
        now = point.at;
        EXPECT_EQ(PlayingTracks(), std::vector<int>{point.track}) << "at " << point.at << " s";
    }
    EXPECT_TRUE(audio->GetBackMusic(1)->Loop()) << "a track loops while it is the current one";
}

TEST_F(AudioManagerTest, APlaylistStartedAtTheSecondTrackGoesRound) {
    // Track 1 lasts until 2 s, track 2 until 2.5 s and track 0 until 3.5 s, then track 1 comes
    // round again.
    audio->PlayGameBackMusic(1);
    const struct {
        double at;
        int track;
    } timeline[] = {{1.0, 1}, {2.25, 2}, {2.75, 0}, {3.75, 1}};
    double now = 0;
    for (const auto& point : timeline) {
        Advance(point.at - now);
        now = point.at;
        EXPECT_EQ(PlayingTracks(), std::vector<int>{point.track}) << "at " << point.at << " s";
    }
}

TEST_F(AudioManagerTest, StoppingThePlaylistSilencesTheTrackAtOnce) {
    audio->PlayGameBackMusic(0);
    Advance(1.5);
    ASSERT_EQ(PlayingTracks(), std::vector<int>{1});
    audio->StopGameBackMusic();
    EXPECT_FALSE(audio->IsPlayingSounds);
    EXPECT_TRUE(PlayingTracks().empty());
    // Track 1 would have ended at 3 s, and this runs to 4.5 s, so a wait left alive would have
    // started another track by now.
    Advance(3);
    EXPECT_TRUE(PlayingTracks().empty()) << "nothing starts the next track";
}

TEST_F(AudioManagerTest, ANewPlaylistReplacesTheRunningOne) {
    audio->PlayGameBackMusic(0);
    Advance(0.5);
    // Counted from the first start, track 2 runs from 0.5 s to 1 s and track 0 from then until 2
    // s. The checks at 1.25 s and 1.75 s both fall within track 0.
    audio->PlayGameBackMusic(2);
    EXPECT_EQ(PlayingTracks(), std::vector<int>{2});
    Advance(0.75);
    EXPECT_EQ(PlayingTracks(), std::vector<int>{0});
    Advance(0.5);
    EXPECT_EQ(PlayingTracks(), std::vector<int>{0}) << "the first playlist's wait does not end track 0 early";
}

TEST_F(AudioManagerTest, WithoutTracksThePlaylistEndsQuietly) {
    config->runnerBackMusic.clear();
    audio->PlayGameBackMusic(0);
    Advance(0.5);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no track"));
}

TEST_F(AudioManagerTest, PlayAfterASilentSourceWaitsOnlyTheDelay) {
    Engine::AudioSource* heal = audio->GetHeal();
    Engine::AudioSource* boom = audio->GetBoom();
    // The returned task is not kept and the boom still plays, so dropping the handle does not
    // cancel the wait.
    audio->PlaeyAfter(heal, boom, 0.5f);
    Advance(0.4);
    EXPECT_FALSE(boom->IsPlaying());
    Advance(0.15);
    EXPECT_TRUE(boom->IsPlaying());
}

TEST_F(AudioManagerTest, PlayAfterWaitsForThePlayingSourceToFinish) {
    Engine::AudioSource* finish = audio->GetRunnerFinish();  // 1.5 s
    Engine::AudioSource* boom = audio->GetBoom();
    finish->Play();
    // The boom is due at 1.5 + 0.25 = 1.75 s. The checks at 1.6 s and 1.8 s lie on either side of
    // it, and the first is already past the end of the playing source.
    audio->PlaeyAfter(finish, boom, 0.25f);
    Advance(1.6);
    EXPECT_FALSE(boom->IsPlaying());
    Advance(0.2);
    EXPECT_TRUE(boom->IsPlaying());
}

TEST_F(AudioManagerTest, PlayAfterWithNothingToPlayEndsAtOnce) {
    Engine::AudioSource* finish = audio->GetRunnerFinish();
    finish->Play();
    // The first source is playing and would otherwise mean a wait of 1.75 s. With no target the
    // task is done before a single frame has run.
    Engine::TimedTask task = audio->PlaeyAfter(finish, nullptr, 0.25f);
    EXPECT_TRUE(task.Done());
}

TEST(Vibration, PassesTheLengthToTheDevice) {
    Engine::Device device;
    Vibration::Vibrate(device, 40);
    Vibration::Vibrate(device, 0);
    Vibration::Vibrate(device, -5);
    // Lengths of 0 and below never reach the device, and one too large for an int is cut to the
    // largest int, so four calls leave two entries.
    Vibration::Vibrate(device, int64_t{1} << 40);
    EXPECT_EQ(device.Vibrations(), (std::vector<int>{40, 2147483647}));
}

}  // namespace
