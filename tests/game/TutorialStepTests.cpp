// The tutorial's steps in a room built in code: the target step's arrow over the friend in room 1,
// the bomb step's arrows over the mine and at the wall in room 3, dormant steps elsewhere, completion
// recorded through the real tutorial manager, rooms that lack their targets, and the trigger that
// tells when the character enters it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GamePlayManager.h"
#include "core/ManagersContainer.h"
#include "data/GloobDataManager.h"
#include "data/LevelData.h"
#include "data/PlayerData.h"
#include "data/TutorialStateData.h"
#include "gameplay/FriendManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/MineManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/LogCapture.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Resources.h"
#include "platform/scene/Scene.h"
#include "player/PlayerManager.h"
#include "tutorial/ShowBombTutorial.h"
#include "tutorial/ShowTargetTutorial.h"
#include "tutorial/SimpleTutorialManager.h"
#include "tutorial/StartTutorialHelper.h"
#include "tutorial/TutorialCollider.h"
#include "ui/StartUI.h"

namespace {

using namespace Engine;
using namespace OrvekGames;
using Tutorial::ShowBombTutorial;
using Tutorial::ShowTargetTutorial;

// Builds a small game scene in code, drives it with start, mine and physics events, and checks
// which arrow is shown and which step index is reported as done. Build wires the nodes, starts the
// referee and the tutorial manager, and runs one frame; a test then raises OnStartGame before it
// expects an arrow. Steps put their arrows under a shared node, which Arrows counts, and finished
// indices reach the saved list through a subscription. The last test leaves the fixture out and
// exercises the trigger component in a runtime of its own.
constexpr double kFrame = 1.0 / 60.0;

/// A room of number `room` with a friend and (for room 3) a mine and a wall as its tutorial
/// targets, the tutorial manager with both steps in one group, and a start screen.
class TutorialStepTest : public ::testing::Test {
protected:
    void Build(int32_t room, bool withTargets = true) {
        RuntimeOptions options;
        options.assetsRoot = JELLY_ASSETS_DIR;
        // On a second Build the new runtime is constructed before the assignment destroys the old
        // one. Node and component pointers from the earlier Build must not be used until they are
        // reassigned below.
        runtime = std::make_unique<Runtime>(options);
        Scene& scene = runtime->GetScene();
        start = &scene.CreateNode("Start").AddComponent<UI::StartUI>();

        SceneNode& managers = scene.CreateNode("Tutorial");
        // The group stays inactive while the templates, start screen and step list are filled in,
        // and is switched on once that wiring is complete.
        managers.SetActive(false);
        back = &scene.CreateNode("Visuals", &managers);
        back->SetActive(false);
        manager = &managers.AddComponent<Tutorial::SimpleTutorialManager>();
        manager->back = *back;
        target = &scene.CreateNode("Target", &managers).AddComponent<ShowTargetTutorial>();
        bomb = &scene.CreateNode("Bomb", &managers).AddComponent<ShowBombTutorial>();
        auto arrow = runtime->GetResources().Load<Template>("Props/TutorialArrow");
        auto side = runtime->GetResources().Load<Template>("Props/TutorialArrowSide");
        target->arrowTemplate = bomb->arrowTemplate = arrow;
        target->arrowHorizontalTemplate = bomb->arrowHorizontalTemplate = side;
        target->startUI = bomb->startUI = *start;
        // Order gives the index that is saved: the target step is 0 and the bomb step 1. The log
        // lines count from one, so they end in 1 and 2.
        manager->tutorialGroups.push_back({"Basics", 0, {Ref<ManagersContainer::TutorialManager::State>(target), Ref<ManagersContainer::TutorialManager::State>(bomb)}});
        container = &scene.CreateNode("Container").AddComponent<ManagersContainer>();
        container->tutorialManager = *manager;
        managers.SetActive(true);

        SceneNode& roomNode = scene.CreateNode("Room");
        roomNode.SetActive(false);
        pal = &scene.CreateNode("Friend", &roomNode);
        pal->SetPosition({100, 0, 0});
        SphereCollider& sphere = pal->AddComponent<SphereCollider>();
        sphere.SetTrigger(true);
        sphere.SetRadius(4);
        pal->AddComponent<GamePlay::FriendManager>();
        SceneNode& mineNode = scene.CreateNode("Mine", &roomNode);
        mineNode.SetPosition({30, 5, 0});
        mine = &mineNode.AddComponent<GamePlay::MineManager>();
        wall = &scene.CreateNode("Wall", &roomNode);
        wall->SetPosition({60, 40, 0});
        auto& helper = scene.CreateNode("Tutorial", &roomNode).AddComponent<Tutorial::StartTutorialHelper>();
        if (withTargets) {
            // Order matters in room 3: entry 0 is the mine, marked first, and entry 1 the wall,
            // marked once the mine is taken.
            if (room == 3) helper.target = {Ref<SceneNode>(mineNode), Ref<SceneNode>(*wall)};
            else helper.target = {Ref<SceneNode>(*pal)};
        }
        auto& level = roomNode.AddComponent<GamePlay::LevelManager>();
        level.tutorialHelper = helper;
        auto data = std::make_shared<Data::LevelData>();
        data->number = room;
        level.SetLevelData(data);
        roomNode.SetActive(true);
        // The steps find the room through the referee the container names.
        SceneNode& refereeNode = scene.CreateNode("Referee");
        auto& referee = refereeNode.AddComponent<GamePlay::GamePlayManager>();
        container->gamePlayManager = referee;
        referee.StartGame(profile, refereeNode.AddComponent<Data::GloobDataManager>(), level);

        // Subscribing before Init and StartState means that a completion during start-up would be
        // recorded too. Each entry is a copy of the indices reported by one event.
        manager->OnStateComplited.Subscribe([this](const Data::TutorialStateData& d) { saved.push_back(d.tutorialIndices); });
        manager->Init(progress, nullptr, container);
        manager->StartState();
        Frames(1);
    }

    Data::PlayerData profile;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime->Frame(kFrame);
    }
    /// The character's body walks into the friend's trigger.
    void ReachFriend() {
        SceneNode& player = runtime->GetScene().CreateNode("Player");
        // PlayerManager sits on the parent and the collider on its child, so the character has to
        // be recognised from a child's collider.
        player.AddComponent<Player::PlayerManager>();
        SceneNode& body = runtime->GetScene().CreateNode("Body", &player);
        // Both spheres share a centre, so the body of radius 2 lies wholly within the trigger of
        // radius 4, wherever a test has moved the friend.
        body.SetPosition(pal->Position());
        body.AddComponent<RigidBody>().SetKinematic(true);
        body.AddComponent<SphereCollider>().SetRadius(2);
        // Three frames cover 0.05 s. A single one, about 0.017 s, is shorter than a 0.02 s physics
        // step and might pass without one.
        Frames(3);
    }
    int Arrows() const { return back->ChildCount(); }

    LogCapture log;
    Data::TutorialStateData progress;
    std::unique_ptr<Runtime> runtime;
    UI::StartUI* start = nullptr;
    SceneNode* back = nullptr;
    Tutorial::SimpleTutorialManager* manager = nullptr;
    ShowTargetTutorial* target = nullptr;
    ShowBombTutorial* bomb = nullptr;
    ManagersContainer* container = nullptr;
    SceneNode* pal = nullptr;
    SceneNode* wall = nullptr;
    GamePlay::MineManager* mine = nullptr;
    std::vector<std::vector<int32_t>> saved;
};

TEST_F(TutorialStepTest, RoomOneShowsTheArrowAfterStartFollowingTheFriendUntilItIsReached) {
    Build(1);
    EXPECT_EQ(Arrows(), 0);
    start->OnStartGame.Raise();
    Frames(1);
    ASSERT_TRUE(target->arrow);
    EXPECT_TRUE(Vec3::Approximately(target->arrow->Position(), pal->Position() + Vec3{0, 42, 0}, 1e-4f));
    // Moving the friend after the arrow appears tells following from placing once: 42 above (90,
    // 10, 0) is (90, 52, 0).
    pal->SetPosition({90, 10, 0});
    Frames(1);
    EXPECT_TRUE(Vec3::Approximately(target->arrow->Position(), Vec3{90, 52, 0}, 1e-4f));
    EXPECT_FALSE(bomb->arrow);  // the bomb step waits for room 3
    ReachFriend();
    EXPECT_FALSE(target->arrow);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(saved, (std::vector<std::vector<int32_t>>{{0}}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Complete ShowTargetTutorial - 1"));
}

TEST_F(TutorialStepTest, RoomTwoShowsNothingAndCompletesNothing) {
    Build(2);
    start->OnStartGame.Raise();
    Frames(2);
    // The friend is this room's named target and does get touched, so the empty list shows that
    // the room number keeps the step dormant.
    ReachFriend();
    EXPECT_EQ(Arrows(), 0);
    EXPECT_TRUE(saved.empty());
}

TEST_F(TutorialStepTest, RoomThreeMarksTheMineThenTheWallAndCompletesWhenTheMineIsSet) {
    Build(3);
    start->OnStartGame.Raise();
    Frames(1);
    ASSERT_TRUE(bomb->arrow);
    const Vec3 mineAtStart = mine->Node().Position();
    mine->Node().SetPosition({0, 0, 0});  // the arrow marks where the mine was, not where it goes
    Frames(1);
    // With the mine built at (30, 5, 0), the expected spot is (30, 23, 0), although the mine now
    // stands at the origin.
    EXPECT_TRUE(Vec3::Approximately(bomb->arrow->Position(), mineAtStart + Vec3{0, 18, 0}, 1e-4f));
    mine->OnTakeMine.Raise();
    Frames(1);
    ASSERT_TRUE(bomb->arrow);
    // A count of one shows that the mine's arrow was replaced, not joined by a second. The wall's
    // arrow belongs at (60 − 18, 40 + 20), which is (42, 60, 0).
    EXPECT_EQ(Arrows(), 1);
    EXPECT_TRUE(Vec3::Approximately(bomb->arrow->Position(), wall->Position() + Vec3{-18, 20, 0}, 1e-4f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ShowWall State"));
    EXPECT_TRUE(saved.empty());
    mine->OnSetMine.Raise();
    Frames(1);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(saved, (std::vector<std::vector<int32_t>>{{1}}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Complete ShowBombTutorial - 2"));
}

TEST_F(TutorialStepTest, LosingRoomThreeAfterTakingTheMineLeavesTheStepForTheNextScene) {
    Build(3);
    start->OnStartGame.Raise();
    mine->OnTakeMine.Raise();
    Frames(1);
    // Clearing destroys the nodes behind start, mine and bomb, so none of them may be touched
    // until Build has run again.
    runtime->GetScene().Clear();  // the scene goes with the lost room
    EXPECT_TRUE(saved.empty());
    Build(3);  // the next scene, from the same (unchanged) progress
    start->OnStartGame.Raise();
    Frames(1);
    EXPECT_TRUE(bomb->arrow);
}

TEST_F(TutorialStepTest, ARoomWithoutItsTargetsWarnsAndTheStepWaits) {
    Build(3, false);
    start->OnStartGame.Raise();
    Frames(2);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ShowBombTutorial: room 3 names no tutorial target 0; the step waits"));
    // Setting the mine finishes the step in a complete room; here the step is still waiting for
    // its targets, so the event saves nothing.
    mine->OnSetMine.Raise();
    EXPECT_TRUE(saved.empty());
}

TEST(TutorialColliderTest, ItTellsWhenACollidingNodeCarriesTheCharacterAndIgnoresOthers) {
    LogCapture log;
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    SceneNode& zone = scene.CreateNode("Zone");
    SphereCollider& trigger = zone.AddComponent<SphereCollider>();
    trigger.SetTrigger(true);
    trigger.SetRadius(5);
    int entered = 0;
    zone.AddComponent<Tutorial::TutorialCollider>().OnEnter.Subscribe([&] { ++entered; });
    auto visitor = [&](const char* name, bool character) {
        SceneNode& node = scene.CreateNode(name);
        // Visitors are parked 50 away, far outside the zone's radius of 5, so an entry can come
        // only from a later move.
        node.SetPosition({50, 0, 0});
        if (character) node.AddComponent<Player::PlayerManager>();
        node.AddComponent<RigidBody>().SetKinematic(true);
        node.AddComponent<SphereCollider>().SetRadius(1);
        return &node;
    };
    SceneNode* crate = visitor("Crate", false);
    SceneNode* player = visitor("Player", true);
    runtime.Frame(kFrame);
    crate->SetPosition({0, 0, 0});
    for (int i = 0; i < 3; ++i) runtime.Frame(kFrame);
    EXPECT_EQ(entered, 0);
    player->SetPosition({0, 0, 0});
    for (int i = 0; i < 3; ++i) runtime.Frame(kFrame);
    // The crate is still inside and the player stays for three frames, yet the count is one: entry
    // is reported on arrival and not for each step of overlap.
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TutorialCollider entered by Player"));
}

}  // namespace
