// The character's actions answered by sound in the real game scene: an arm shot, its tip sticking,
// the arm letting go and a fall into the goo each play their clip through the audio manager when
// the sound setting is on, and stay silent when it is off. And the landing a fall ends in.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/IAudioManager.h"
#include "core/GameManager.h"
#include "core/ManagersContainer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/storage/PrefStore.h"
#include "player/BodyLanding.h"
#include "ui/GloobMainUI.h"

namespace {

using namespace Engine;

struct SoundCase {
    const char* name;
    bool soundOn;
};

class CharacterSounds : public ::testing::TestWithParam<SoundCase> {
protected:
    CharacterSounds() : runtime(Options()) {}

    static RuntimeOptions Options() {
        RuntimeOptions options;
        options.headless = true;
        options.assetsRoot = JELLY_ASSETS_DIR;
        options.seeded = true;
        options.seed = 11;
        return options;
    }

    void SetUp() override {
        runtime.Prefs().SetString("SettingsKey", std::string(R"({"vibrationIsOn":true,"soundIsOn":)") +
                                                     (GetParam().soundOn ? "true" : "false") +
                                                     R"(,"musicIsOn":false,"nikname":"A","countryName":"Germany"})");
        ASSERT_TRUE(runtime.GetScene().Load("Scenes/Game"));
        runtime.Frame(1.0 / 60.0);
        auto* container = runtime.GetScene().FindComponentOfType<OrvekGames::ManagersContainer>(true);
        ASSERT_NE(container, nullptr);
        audio = container->GetAudioManager();
        ASSERT_NE(audio, nullptr);
    }

    /// Plays the script and tells, for each clip, whether it was heard at any frame.
    void Play(const InputScript& script, int frames) {
        InputReplayer replayer(script);
        for (int i = 0; i < frames; ++i) {
            replayer.QueueFrame(runtime.GetInput());
            runtime.Frame(1.0 / 60.0);
            Listen("shot", audio->GetArmShot());
            Listen("stick", audio->GetArmStick());
            Listen("release", audio->GetArmRelease());
            Listen("goo", audio->GetGoo());
        }
    }
    void Listen(const std::string& what, AudioSource* source) {
        ASSERT_NE(source, nullptr) << what << " has a clip";
        if (source->IsPlaying()) heard += what + " ";
    }
    bool Heard(const std::string& what) const { return heard.find(what + " ") != std::string::npos; }

    /// PLAY, out to the first beam, then letting go over the pit (where the goo is).
    static InputScript ShootStickLetGoAndFall() {
        InputScript script;
        script.Add({2, InputScriptEvent::Type::Down, {540, 560}, "", 0});
        script.Add({3, InputScriptEvent::Type::Up, {540, 560}, "", 0});
        script.AddDrag(30, {540, 1100}, {-0.5f, -0.866f}, 150, 4);
        script.AddDrag(120, {540, 1100}, {1.0f, 0.0f}, 150, 4);
        script.AddDrag(210, {540, 1100}, {1.0f, 0.0f}, 150, 4);
        return script;
    }

    Runtime runtime;
    OrvekGames::Audio::IAudioManager* audio = nullptr;
    std::string heard;
};

TEST_P(CharacterSounds, EveryArmActionAndTheGooAreHeardOnlyWithSoundOn) {
    Play(ShootStickLetGoAndFall(), 700);
    for (const char* what : {"shot", "stick", "release", "goo"}) {
        EXPECT_EQ(Heard(what), GetParam().soundOn) << what << " (heard: " << heard << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, CharacterSounds,
                         ::testing::Values(SoundCase{"SoundOn", true}, SoundCase{"SoundOff", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- landing

class LandingTest : public ::testing::Test {
protected:
    LandingTest() {
        SceneNode& ground = runtime.GetScene().CreateNode("Ground");
        ground.SetPosition({0, -2, 0});
        ground.AddComponent<BoxCollider>().SetSize({100, 4, 100});
        SceneNode& bodyNode = runtime.GetScene().CreateNode("Body");
        bodyNode.SetPosition({0, 30, 0});
        bodyNode.AddComponent<SphereCollider>().SetRadius(1.0f);
        body = &bodyNode.AddComponent<RigidBody>();
        landing = &runtime.GetScene().CreateNode("Landing").AddComponent<OrvekGames::Player::BodyLanding>();
        landing->body = *body;
        landing->OnLanded.Subscribe([this] { ++landings; });
    }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) runtime.Frame(1.0 / 60.0);
    }

    Runtime runtime;
    RigidBody* body = nullptr;
    OrvekGames::Player::BodyLanding* landing = nullptr;
    int landings = 0;
};

TEST_F(LandingTest, AFallEndsInOneLandingAndRestingMakesNoMore) {
    Seconds(4);
    EXPECT_EQ(landings, 1);
    EXPECT_LT(body->Node().Position().y, 2.0f) << "it came to rest on the ground";
}

TEST_F(LandingTest, AHeldOrSlowBodyNeverLands) {
    body->SetKinematic(true);
    Seconds(1);
    body->SetKinematic(false);
    body->Node().SetPosition({0, 2.5f, 0});  // a small step down: too slow to be a landing
    Seconds(2);
    EXPECT_EQ(landings, 0);
}

}  // namespace
