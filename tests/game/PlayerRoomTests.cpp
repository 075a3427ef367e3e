// The character's content and the test room: what the template holds, and a recorded swing
// replayed headless that ends at the same spot, bit for bit, every time.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "config/StoreConfig.h"
#include "gameplay/LevelManager.h"
#include "harness/PlayerTestRoom.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"
#include "player/HairCurveController.h"
#include "player/JellyManager.h"
#include "player/PlayerHitManager.h"
#include "player/PlayerManager.h"

using namespace Engine;
using namespace OrvekGames;
using namespace OrvekGames::Player;

namespace {

// Checks the real character content as loaded from the test room asset, then replays a stored
// input script to show that the simulation is deterministic. The fixture tests open the room in
// their own runtime, look up parts of the character and step frames by hand. The replay tests go
// through ReplaySwing, which builds a new runtime per run, feeds it one scripted frame before each
// step and returns the body's final position. Those positions are compared byte by byte, so both
// runs need the same options, seed and frame time.
const std::string kTestRoom = std::string(JELLY_ASSETS_DIR) + "/Levels/TestRoom.json";

RuntimeOptions Options() {
    RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    // A fixed seed makes random choices repeat from one runtime to the next, which the bitwise
    // comparisons in the replay tests depend on.
    options.seeded = true;
    options.seed = 7;
    return options;
}

class TestRoomTest : public ::testing::Test {
protected:
    // Returns void because ASSERT macros need it. A fatal failure leaves only this function, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop before using a null testRoom.
    void Open() {
        std::string error;
        testRoom = PlayerTestRoom::Open(runtime, kTestRoom, error);
        ASSERT_NE(testRoom, nullptr) << error;
    }
    Runtime runtime{Options()};
    PlayerTestRoom* testRoom = nullptr;
};

TEST_F(TestRoomTest, TheCharacterHasASkinForEveryStoreSkinAndMarksEveryBodyCollider) {
    ASSERT_NO_FATAL_FAILURE(Open());
    PlayerManager& player = *testRoom->GetPlayer();
    auto store = runtime.GetResources().Load<Store::StoreConfig>("Configs/StoreConfig");
    ASSERT_TRUE(store);
    EXPECT_GE(player.playerSkins.size(), store->shopSkinConfigs.size());
    // A fixed floor beside the store comparison: with an empty store list the line above would
    // pass for a character without skins.
    EXPECT_GE(player.playerSkins.size(), 6u);
    for (const PlayerSkins& skin : player.playerSkins) {
        EXPECT_TRUE(skin.bodySkin && skin.handAndLegs.LHand && skin.handAndLegs.RHand && skin.handAndLegs.LLeg &&
                    skin.handAndLegs.RLeg);
        EXPECT_TRUE(skin.jellyMaterial);
    }
    EXPECT_TRUE(player.freezeMaterial && player.fireMaterial && player.fireObject && player.hitEffect);
    EXPECT_FALSE(player.fireObject->ActiveSelf());
    int bodyColliders = 0;
    for (Collider* collider : player.Node().GetComponentsInChildren<Collider>(true)) {
        if (collider->IsTrigger()) continue;  // grab points
        ++bodyColliders;
        const PlayerHitManager* marker = collider->Node().GetComponent<PlayerHitManager>();
        ASSERT_NE(marker, nullptr) << collider->Node().Path();
        // The marker has to lead back to this very player, not just exist, since a hit on any body
        // part must reach the character that owns it.
        EXPECT_EQ(marker->GetPlayerManager(), &player);
        EXPECT_NE(marker->body.Get(), nullptr);
    }
    // Guards against a hollow pass: without it, a character with no solid colliders would go
    // through the loop unchecked.
    EXPECT_GE(bodyColliders, 2);
    ASSERT_EQ(player.jellyManagers.size(), 2u);
    const Vec3 a = player.jellyManagers[0]->GetDirection();
    const Vec3 b = player.jellyManagers[1]->GetDirection();
    // For unit vectors −1 means exactly opposite; −0.99 leaves a deviation of about 8 degrees.
    EXPECT_LT(Vec3::Dot(a, b), -0.99f);  // one arm to each side
    for (const auto& arm : player.jellyManagers) {
        // Opening the room must already have built the tubes, as no frame has run yet.
        EXPECT_GT(arm->jellyMesh->VertexCount(), 0);
        EXPECT_TRUE(arm->GetFollower() != nullptr);
    }
}

TEST_F(TestRoomTest, TheCharacterStartsAtTheRoomsStartAndIsUnderControl) {
    ASSERT_NO_FATAL_FAILURE(Open());
    SceneNode* start = testRoom->GetRoom()->Node().Find("PlayerStart");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(Vec3::Approximately(testRoom->GetBody()->Position(), start->Position(), 1e-4f));
    EXPECT_FALSE(testRoom->GetBody()->GetComponent<RigidBody>()->IsKinematic());
    // Exactly one subscriber: none would leave the character without control, and two would handle
    // each input twice.
    EXPECT_EQ(testRoom->GetPlayer()->playerController->inputManager->OnControl.SubscriberCount(), 1);
}

TEST_F(TestRoomTest, AHitPlaysTheHitEffectAndFireShowsTheFlames) {
    ASSERT_NO_FATAL_FAILURE(Open());
    PlayerManager& player = *testRoom->GetPlayer();
    // This frame is needed before the search below, because the aim guide is created on the first
    // frame.
    runtime.Frame(1.0 / 60);
    EXPECT_FALSE(player.hitEffect->IsPlaying());
    player.EnemyHit(0.5f);
    EXPECT_TRUE(player.hitEffect->IsPlaying());
    player.FireHit(0.5f, 1.0f);
    EXPECT_TRUE(player.fireObject->ActiveSelf());
    // Every renderer of the character burns, the tubes and the hair included; only the aim guide's
    // dots, made on the first frame and hidden while the controls are locked, keep their look.
    const SceneNode* aimGuide = player.Node().Find("AimGuide");
    ASSERT_NE(aimGuide, nullptr);
    for (MeshRenderer* renderer : player.Node().GetComponentsInChildren<MeshRenderer>(true)) {
        if (renderer->Node().IsChildOf(*aimGuide)) continue;
        // Materials are compared by asset path, so different handles to the same material count as
        // equal.
        for (const auto& material : renderer->Materials()) EXPECT_EQ(material.Path(), player.fireMaterial.Path());
    }
    // 40 frames are about 0.67 s, longer than the fire's 0.5 s, so the flames must be out by then.
    for (int i = 0; i < 40; ++i) runtime.Frame(1.0 / 60);
    EXPECT_FALSE(player.fireObject->ActiveSelf());
    // The hit costs 0.5, and the fire costs 0.5 s × 1.0 = 0.5. The tolerance of 0.05 covers the
    // rounding of the burn to whole frames, about 0.017 each.
    EXPECT_NEAR(player.health, PlayerTestRoom::kHealth - 0.5f - 0.5f, 0.05f);
}

TEST_F(TestRoomTest, TheHairTuftFollowsItsSwayingControlNodes) {
    ASSERT_NO_FATAL_FAILURE(Open());
    SceneNode* hair = testRoom->GetPlayer()->Node().Find("Rig/Body/Hair");
    ASSERT_NE(hair, nullptr);
    const auto* tuft = hair->GetComponent<HairCurveController>();
    ASSERT_NE(tuft, nullptr);
    ASSERT_GE(tuft->bones.size(), 2u);
    SceneNode& tip = *tuft->bones.back();
    // One frame runs first so that the early sample is a pose the hair code has produced, not the
    // one stored in the asset.
    runtime.Frame(1.0 / 60);
    const Vec3 early = tip.LocalPosition();
    // 36 frames are 0.6 s, time enough for the sway to carry the tip more than 0.2 units from the
    // early sample.
    for (int i = 0; i < 36; ++i) runtime.Frame(1.0 / 60);
    EXPECT_GT(Vec3::Distance(early, tip.LocalPosition()), 0.2f);
    // The tip bone sits on the last control node.
    EXPECT_TRUE(Vec3::Approximately(tip.LocalPosition(), tuft->nodes.back()->LocalPosition(), 0.05f));
}

TEST_F(TestRoomTest, ABrokenRoomFileIsRefusedWithItsName) {
    const std::string path = testing::TempDir() + "broken_room.json";
    // Well-formed JSON with an unknown component type, so the refusal comes from building the room
    // and not from parsing. The stream is a temporary, closed at the end of the statement, so the
    // text is on disk before Open reads it.
    std::ofstream(path) << "{ \"version\": 1, \"root\": { \"name\": \"X\", \"components\": [ { \"type\": \"Nope\" } ] } }";
    std::string error;
    EXPECT_EQ(PlayerTestRoom::Open(runtime, path, error), nullptr);
    EXPECT_NE(error.find("broken_room.json"), std::string::npos) << error;
    // The same error string is reused, so the check below also shows that the second failure
    // replaced or extended the first message.
    EXPECT_EQ(PlayerTestRoom::Open(runtime, path + ".missing", error), nullptr);
    EXPECT_NE(error.find(".missing"), std::string::npos) << error;
}

/// Plays an input script in a fresh runtime and returns where the body ends; with `recording`, the
/// run's input is also written down as it is read.
Vec3 ReplaySwing(const std::string& scriptPath, int frames, bool& reachedGoal, InputRecorder* recording = nullptr) {
    Runtime runtime(Options());
    std::string error;
    PlayerTestRoom* room = PlayerTestRoom::Open(runtime, kTestRoom, error);
    EXPECT_NE(room, nullptr) << error;
    // A function that returns a value cannot use ASSERT, so the null case is left by hand.
    // reachedGoal is then not written, which is why callers initialise it to false.
    if (!room) return {};
    InputScript script;
    EXPECT_TRUE(InputScript::Load(scriptPath, script, error)) << error;
    InputReplayer replayer(script);
    for (int i = 0; i < frames; ++i) {
        // Input is queued before the frame that consumes it and captured after, so the recording
        // lines up with the script frame for frame.
        replayer.QueueFrame(runtime.GetInput());
        runtime.Frame(script.frameTime);
        if (recording) recording->CaptureFrame(runtime.GetInput());
    }
    const Vec3 end = room->GetBody()->Position();
    // A room without a goal counts as not reached. Reaching it means ending within 20 units, not
    // touching it on the way.
    reachedGoal = room->GetGoal() && Vec3::Distance(end, room->GetGoal()->Position()) < 20.0f;
    return end;
}

TEST(TestRoomReplay, TheRecordedSwingReachesTheGoalAndRepeatsToTheLastBit) {
    constexpr int kFrames = 600;  // ten seconds: three shots, ceiling to pillar to ceiling
    const std::string swing = std::string(JELLY_ASSETS_DIR) + "/Scripts/TestRoomSwing.json";
    bool firstReached = false, secondReached = false;
    const Vec3 first = ReplaySwing(swing, kFrames, firstReached);
    const Vec3 second = ReplaySwing(swing, kFrames, secondReached);
    // Reaching the goal is checked as well as equality, because two runs in which the character
    // never moved would also match bit for bit.
    EXPECT_TRUE(firstReached) << first.x << " " << first.y;
    EXPECT_TRUE(secondReached);
    // memcmp allows no tolerance: a difference in the last bit of one coordinate fails, which
    // would show that the runs had drifted apart.
    EXPECT_EQ(std::memcmp(&first, &second, sizeof(Vec3)), 0)
        << first.x << " " << first.y << " vs " << second.x << " " << second.y;
}

TEST(TestRoomReplay, ARecordingOfTheSwingReplaysToTheSameSpot) {
    constexpr int kFrames = 600;
    InputRecorder recorder;
    bool reached = false;
    const Vec3 original = ReplaySwing(std::string(JELLY_ASSETS_DIR) + "/Scripts/TestRoomSwing.json", kFrames, reached,
                                      &recorder);
    const std::string recorded = testing::TempDir() + "test_room_swing_recorded.json";
    std::string error;
    ASSERT_TRUE(recorder.Save(recorded, error)) << error;
    // The recording passes through a file, so saving and loading must keep input values and frame
    // time exactly; any rounding could shift the end position and fail the comparison.
    const Vec3 replayed = ReplaySwing(recorded, kFrames, reached);
    EXPECT_EQ(std::memcmp(&original, &replayed, sizeof(Vec3)), 0)
        << original.x << " " << original.y << " vs " << replayed.x << " " << replayed.y;
}

}  // namespace
