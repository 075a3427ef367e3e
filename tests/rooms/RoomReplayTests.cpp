// Every room with its recorded solution: the solution wins with its star count, replays to the same
// last bit, the room can be lost and does not end by itself, and the configuration counts the
// room's stars right.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HandNoise.h"
#include "config/GameConfig.h"
#include "core/GamePlayManager.h"
#include "gameplay/FallZone.h"
#include "gameplay/FriendManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/StarManager.h"
#include "harness/RoomTrial.h"
#include "platform/core/Runtime.h"
#include "platform/device/Random.h"
#include "platform/input/InputScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "tutorial/StartTutorialHelper.h"

namespace {

using namespace Engine;
using OrvekGames::GamePlay::RoomOutcome;
using OrvekGames::GamePlay::RoomTrial;
using OrvekGames::GamePlay::RoomTrialResult;

constexpr int64_t kTailFrames = 600;  // a solution gets ten seconds past its last drag
constexpr int64_t kAfterEnd = 30;

RuntimeOptions Options() {
    RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    options.seeded = true;
    options.seed = 1;
    return options;
}

std::string RoomPath(int room) {
    char path[32];
    std::snprintf(path, sizeof path, "Levels/Room_%02d", room);
    return path;
}

std::string SolutionFile(int room) {
    char path[64];
    std::snprintf(path, sizeof path, "/Solutions/Room_%02d.json", room);
    return JELLY_ASSETS_DIR + std::string(path);
}

struct Replay {
    RoomTrialResult result;
    Vec3 body;
    uint64_t physicsHash = 0;  // every body's pose and velocities at the end
};

Replay Play(int room, const InputScript& script, int64_t extraFrames = kTailFrames) {
    Runtime runtime(Options());
    std::string error;
    auto trial = RoomTrial::Open(runtime, RoomPath(room), error);
    EXPECT_TRUE(trial) << error;
    if (!trial) return {};
    Replay replay;
    replay.result = trial->Play(script, script.LastFrame() + extraFrames, kAfterEnd);
    replay.body = trial->GetBody()->Position();
    replay.physicsHash = runtime.Physics().StateHash();
    return replay;
}

InputScript LoadSolution(int room) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(InputScript::Load(SolutionFile(room), script, error)) << error;
    return script;
}

struct SolutionCase {
    int room;
    int stars;      // what the recorded solution collects
    int kills = 0;  // enemies it destroys before the win
};

class RoomSolutionTest : public ::testing::TestWithParam<SolutionCase> {};

TEST_P(RoomSolutionTest, TheRecordedSolutionWinsWithItsStars) {
    const SolutionCase& c = GetParam();
    const Replay replay = Play(c.room, LoadSolution(c.room));
    EXPECT_EQ(RoomTrialResult::OutcomeName(replay.result.outcome), std::string("won"));
    EXPECT_EQ(replay.result.stars, c.stars);
    EXPECT_EQ(replay.result.killedEnemies, c.kills);
    EXPECT_GT(replay.result.health, 0.0f);
}

TEST_P(RoomSolutionTest, TheSameReplayTwiceEndsTheSameToTheLastBit) {
    const SolutionCase& c = GetParam();
    const InputScript script = LoadSolution(c.room);
    const Replay first = Play(c.room, script);
    const Replay second = Play(c.room, script);
    EXPECT_EQ(first.result.outcome, second.result.outcome);
    EXPECT_EQ(first.result.endFrame, second.result.endFrame);
    EXPECT_EQ(first.result.stars, second.result.stars);
    EXPECT_EQ(first.result.killedEnemies, second.result.killedEnemies);
    EXPECT_EQ(std::memcmp(&first.result.health, &second.result.health, sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(&first.result.timer, &second.result.timer, sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(&first.body, &second.body, sizeof(Vec3)), 0)
        << first.body.x << " " << first.body.y << " vs " << second.body.x << " " << second.body.y;
    EXPECT_EQ(first.physicsHash, second.physicsHash) << "some body of the room ended elsewhere";
    // The hash does see a difference: half the solution leaves the bodies somewhere else.
    InputScript half = script;
    half.events.resize(half.events.size() / 2);
    EXPECT_NE(Play(c.room, half, 60).physicsHash, first.physicsHash);
}

TEST_P(RoomSolutionTest, WithoutDragsTheRoomNeitherEndsNorHurts) {
    const SolutionCase& c = GetParam();
    InputScript startOnly = LoadSolution(c.room);
    const int64_t release = RoomTrial::FirstRelease(startOnly);
    ASSERT_GE(release, 0) << "the solution taps the start button first";
    std::erase_if(startOnly.events, [&](const InputScriptEvent& e) { return e.frame > release; });
    const Replay replay = Play(c.room, startOnly, 600);
    EXPECT_EQ(replay.result.outcome, RoomOutcome::Running);
    EXPECT_EQ(replay.result.stars, 0);
    EXPECT_GT(replay.result.health, 0.0f);
    EXPECT_GT(replay.body.y, -30.0f) << "the character stands on the start ground";
}

std::string RoomName(const ::testing::TestParamInfo<SolutionCase>& info) { return "Room" + std::to_string(info.param.room); }

// One row a room: its number, the stars its solution takes and the enemies it kills.
const SolutionCase kSolutions[] = {
    {1, 3},
    {2, 3},
    {3, 3},
    {4, 3},
    {5, 3},
    {6, 3},
    {7, 3},
    {8, 3},
    {9, 3},
    {10, 3},
    {11, 3, 1},
    {12, 3, 1},
    {13, 3, 2},
    {14, 3, 2},
    {15, 3, 1},
    {16, 3},
    {17, 3},
    {18, 3, 1},
    {19, 3},
    {20, 3, 1},
    {21, 3},
    {22, 3},
    {23, 3},
    {24, 3},
    {25, 3},
    {26, 3},
    {27, 3},
    {28, 3},
    {29, 3},
    {30, 3, 1},
};

INSTANTIATE_TEST_SUITE_P(Rooms, RoomSolutionTest, ::testing::ValuesIn(kSolutions), RoomName);

TEST(RoomSolutions, EveryRoomOfTheGameHasASolutionAndItsStarSlotsMatchItsStars) {
    Runtime runtime(Options());
    std::string error;
    auto config = runtime.GetResources().Load<OrvekGames::GameConfig>("Configs/GameConfig", &error);
    ASSERT_TRUE(config) << error;
    ASSERT_GE(config->GetMaxLevels(), 2);
    for (int room = 1; room <= config->GetMaxLevels(); ++room) {
        InputScript script;
        EXPECT_TRUE(InputScript::Load(SolutionFile(room), script, error)) << error;
        Runtime roomRuntime(Options());
        auto trial = RoomTrial::Open(roomRuntime, RoomPath(room), error);
        ASSERT_TRUE(trial) << error;
        EXPECT_EQ(trial->Result().maxStars, config->GetStars(room - 1)) << RoomPath(room);
        EXPECT_NE(trial->GetRoom().GetFriendManager(), nullptr) << RoomPath(room);
        EXPECT_NE(trial->GetRoom().GetCameraPivot(), nullptr) << RoomPath(room);
    }
}

// The flow loads Backs/Background_1 under every room and each room nests its pack's scenery: the
// shared part must draw nothing, so no room pays for a backdrop hidden behind its own.
TEST(RoomSolutions, EveryRoomDrawsOneBackdrop) {
    Runtime runtime(Options());
    std::string error;
    auto config = runtime.GetResources().Load<OrvekGames::GameConfig>("Configs/GameConfig", &error);
    ASSERT_TRUE(config) << error;
    for (int room = 1; room <= config->GetMaxLevels(); ++room) {
        Runtime roomRuntime(Options());
        auto trial = RoomTrial::Open(roomRuntime, RoomPath(room), error);
        ASSERT_TRUE(trial) << error;
        int backdrops = 0, shared = 0;
        for (const SceneNode* child : trial->GetRoom().Node().Children()) {
            if (child->Name() == "Backdrop") {
                ++backdrops;
                EXPECT_FALSE(child->GetComponentsInChildren<MeshRenderer>().empty()) << RoomPath(room);
            } else if (child->Name() == "Background_1") {
                ++shared;
                EXPECT_TRUE(child->GetComponentsInChildren<MeshRenderer>(true).empty())
                    << RoomPath(room) << ": the shared backdrop draws something";
            }
        }
        EXPECT_EQ(backdrops, 1) << RoomPath(room);
        EXPECT_EQ(shared, 1) << RoomPath(room) << ": the flow's backdrop is under the room";
    }
}

TEST(RoomSolutions, RoomOneTeachesWithTheFriendAsTheTutorialTarget) {
    Runtime runtime(Options());
    std::string error;
    auto trial = RoomTrial::Open(runtime, RoomPath(1), error);
    ASSERT_TRUE(trial) << error;
    ASSERT_NE(trial->GetRoom().GetTutorialHelper(), nullptr);
    const auto& targets = trial->GetRoom().GetTutorialHelper()->target;
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.front().Get(), &trial->GetRoom().GetFriendManager()->Node());
}

/// Out to the first beam, then letting go over the pit, twice.
InputScript FallIntoTheGoo() {
    InputScript script;
    script.Add({30, InputScriptEvent::Type::Down, {540, 560}, "", 0});
    script.Add({31, InputScriptEvent::Type::Up, {540, 560}, "", 0});
    script.AddDrag(60, {540, 1100}, {-0.5f, -0.866f}, 150, 4);
    script.AddDrag(150, {540, 1100}, {1.0f, 0.0f}, 150, 4);
    script.AddDrag(240, {540, 1100}, {1.0f, 0.0f}, 150, 4);
    return script;
}

// An arm that could hold the floor under the goo would pull the toy in: shots must pass through,
// in every room of the game.
TEST(RoomSolutions, NoArmCanHoldWhatLiesUnderAnyGoo) {
    Runtime configRuntime(Options());
    std::string error;
    auto config = configRuntime.GetResources().Load<OrvekGames::GameConfig>("Configs/GameConfig", &error);
    ASSERT_TRUE(config) << error;
    int goos = 0;
    for (int room = 1; room <= config->GetMaxLevels(); ++room) {
        Runtime runtime(Options());
        auto trial = RoomTrial::Open(runtime, RoomPath(room), error);
        ASSERT_TRUE(trial) << error;
        const auto* controller = trial->GetPlayer().playerController.Get();
        ASSERT_NE(controller, nullptr);
        for (const auto* zone : trial->GetRoom().Node().GetComponentsInChildren<OrvekGames::GamePlay::FallZone>(false)) {
            ++goos;
            const auto* box = zone->Node().GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr) << zone->Node().Path();
            // Straight down through the goo's top, at its middle and towards both sides.
            const Vec3 centre = zone->Node().Position();
            const float top = centre.y + box->Size().y * 0.5f;
            for (float share : {-0.3f, 0.0f, 0.3f}) {
                const Vec3 above = {centre.x + box->Size().x * share, top + 1.0f, centre.z};
                EXPECT_FALSE(runtime.Physics().Raycast(above, Vec3::Down(), 60.0f, controller->mask))
                    << RoomPath(room) << " " << zone->Node().Path() << " at " << share
                    << ": an arm can hold the floor under the goo";
            }
        }
    }
    EXPECT_GE(goos, 2) << "rooms 1 and 2 have goo pits";
}

// The meadow's goo is gentle: a fall in costs half a heart and staying half a heart every two seconds,
// so the first fall leaves time to shoot out, and lying there still loses the room.
TEST(RoomSolutions, LyingInTheGooOfRoomOneLosesTheRoomButNotAtOnce) {
    Runtime runtime(Options());
    std::string error;
    auto trial = RoomTrial::Open(runtime, RoomPath(1), error);
    ASSERT_TRUE(trial) << error;
    const InputScript script = FallIntoTheGoo();
    int64_t fellIn = -1;
    const RoomTrialResult result = trial->Play(script, 3600, kAfterEnd, [&](const RoomTrial& t) {
        const RoomTrialResult now = t.Result();
        if (fellIn < 0 && t.GetBody()->Position().y < -40.0f) fellIn = now.frames;
        // A second after the fall: hurt, not dying.
        if (fellIn >= 0 && now.frames == fellIn + 60) {
            EXPECT_GE(now.health, 2.0f);
        }
        return true;
    });
    ASSERT_GE(fellIn, 0) << "the toy never fell in";
    EXPECT_EQ(result.outcome, RoomOutcome::Lost);
    EXPECT_LE(result.health, 0.0f);
    EXPECT_GT(result.endFrame - fellIn, 8 * 60) << "lying in the goo costs the room only after a while";
    EXPECT_LT(trial->GetBody()->Position().y, -40.0f);
}

// The game keeps the stars taken by the win: one picked up after the friend is reached counts in the
// referee's tally, not in what a replay says the room gives.
TEST(RoomSolutions, AStarTakenAfterTheFriendIsReachedIsNotTheRooms) {
    Runtime runtime(Options());
    std::string error;
    auto trial = RoomTrial::Open(runtime, RoomPath(1), error);
    ASSERT_TRUE(trial) << error;
    const std::vector<OrvekGames::GamePlay::StarManager*> stars =
        runtime.GetScene().FindComponentsOfType<OrvekGames::GamePlay::StarManager>();
    ASSERT_FALSE(stars.empty());
    const auto* referee = runtime.GetScene().FindComponentOfType<OrvekGames::GamePlay::GamePlayManager>();
    ASSERT_NE(referee, nullptr);
    const Vec3 waiting = trial->GetBody()->Position();
    const InputScript nothing;

    // The friend comes to the character where it waits: the room is won with no star.
    trial->GetRoom().GetFriendManager()->Node().SetPosition(waiting);
    const RoomTrialResult won = trial->Play(nothing, 30, 1000);
    ASSERT_EQ(won.outcome, RoomOutcome::Won);
    EXPECT_EQ(won.stars, 0);
    // Then a star comes to it too.
    stars.front()->Node().SetPosition(waiting);
    const RoomTrialResult after = trial->Play(nothing, 60, 1000);
    EXPECT_EQ(referee->GetLevelResult()->stars, 1) << "the star was picked up";
    EXPECT_EQ(after.stars, 0);
    EXPECT_EQ(after.endFrame, won.endFrame);
}

// Room 11 played by its solution, then left running until the fallen guard has had time to settle.
TEST(RoomSolutions, RoomElevensGuardFallsApartAndLeavesItsKidOnTheNookFloor) {
    Runtime runtime(Options());
    std::string error;
    auto trial = RoomTrial::Open(runtime, RoomPath(11), error);
    ASSERT_TRUE(trial) << error;
    Scene& scene = runtime.GetScene();
    SceneNode* kid = scene.FindNode("Room_11/KidNook");
    SceneNode* guard = scene.FindNode("Room_11/EnemyNook");
    ASSERT_NE(kid, nullptr);
    ASSERT_NE(guard, nullptr);
    auto* torso = guard->Find("Model/Torso") ? guard->Find("Model/Torso")->GetComponent<RigidBody>() : nullptr;
    ASSERT_NE(torso, nullptr);
    EXPECT_TRUE(torso->IsKinematic()) << "held by its walk until it falls";
    EXPECT_FALSE(kid->ActiveSelf());

    const InputScript script = LoadSolution(11);
    // Ten seconds past the win: the longest a ragdoll may take to show its kid.
    const RoomTrialResult result = trial->Play(script, script.LastFrame() + 1200, 60 * 10);
    EXPECT_EQ(result.outcome, RoomOutcome::Won);
    EXPECT_EQ(result.killedEnemies, 1);
    EXPECT_TRUE(kid->ActiveSelf());
    EXPECT_FALSE(guard->ActiveSelf());
    constexpr float kNookFloorTop = 34.0f;
    EXPECT_NEAR(kid->Position().y, kNookFloorTop, 0.5f) << "on the nook's floor";
    EXPECT_LT(kid->Position().x, -165.0f) << "inside the nook";
    EXPECT_TRUE(scene.FindNode("Room_11/EnemyDip")->ActiveSelf()) << "the enemy in the dip was left alone";
}

// Where the bricks of room 3's wall lie four seconds past the room's end (the victory screen opens
// after two) when `script` plays: the nearest one's distance from the friend, centre to centre.
struct BlastAroundTheFriend {
    RoomTrialResult result;
    float nearestBrick = 0.0f;
};

BlastAroundTheFriend PlayRoomThreesBlast(const InputScript& script) {
    Runtime runtime(Options());
    std::string error;
    auto trial = RoomTrial::Open(runtime, RoomPath(3), error);
    EXPECT_TRUE(trial) << error;
    if (!trial) return {};
    Scene& scene = runtime.GetScene();
    SceneNode* pieces = scene.FindNode("Room_03/BombWall/Pieces");
    SceneNode* friendNode = scene.FindNode("Room_03/Friend");
    EXPECT_NE(pieces, nullptr);
    EXPECT_NE(friendNode, nullptr);
    if (!pieces || !friendNode) return {};
    const std::vector<RigidBody*> bricks = pieces->GetComponentsInChildren<RigidBody>();
    EXPECT_FALSE(bricks.empty());

    BlastAroundTheFriend blast;
    blast.result = trial->Play(script, script.LastFrame() + 1200, 60 * 4);
    blast.nearestBrick = 1e9f;
    for (const RigidBody* brick : bricks) {
        blast.nearestBrick = std::min(blast.nearestBrick, Vec3::Distance(brick->Node().Position(), friendNode->Position()));
    }
    return blast;
}

// A brick nearer than this to the friend's centre covers part of it: the friend's cushion reaches 5.2
// from its centre, a brick 4.85 from its centre to its end.
constexpr float kClearOfTheFriend = 12.0f;

// The tutorial of the mine: the blown wall's bricks must not come to rest on or against the friend the
// player is swinging to, neither after the recorded blast nor after most of those a hand sets off.
TEST(RoomSolutions, RoomThreesBlastLeavesTheBricksClearOfTheFriend) {
    const InputScript solution = LoadSolution(3);
    const BlastAroundTheFriend recorded = PlayRoomThreesBlast(solution);
    EXPECT_EQ(recorded.result.outcome, RoomOutcome::Won);
    EXPECT_GE(recorded.nearestBrick, kClearOfTheFriend);

    constexpr int kShaken = 24;
    constexpr int kMostCovered = 2;  // bricks tumble: a rare blast may still leave one by the friend
    Solver::HandNoise noise;
    Random random(1);
    int covered = 0;
    for (int t = 0; t < kShaken; ++t) {
        const BlastAroundTheFriend blast = PlayRoomThreesBlast(Solver::Shake(solution, noise, random));
        if (blast.nearestBrick < kClearOfTheFriend) ++covered;
    }
    EXPECT_LE(covered, kMostCovered) << covered << " of " << kShaken << " shaken blasts left a brick by the friend";
}

}  // namespace
