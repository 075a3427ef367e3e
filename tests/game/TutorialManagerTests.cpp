// The tutorial state machine: groups keyed by number, pending steps set up and started at once,
// completions recorded into the progress record and passed on, and the flow through groups.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/GameConfig.h"
#include "core/ManagersContainer.h"
#include "data/TutorialStateData.h"
#include "platform/core/Runtime.h"
#include "platform/device/LogCapture.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/storage/RecordJson.h"
#include "tutorial/SimpleTutorialManager.h"
#include "tutorial/StartTutorialState.h"
#include "tutorial/TutorialsHand.h"

using namespace OrvekGames;
using namespace OrvekGames::Tutorial;
using OrvekGames::Data::TutorialStateData;

namespace {

/// A step that takes over the screen from the room's start and completes when told to.
class FakeStep : public StartTutorialState {
public:
    // Counts calls, so tests can tell a step that was skipped from one that was set up or started
    // twice.
    int inits = 0;
    int starts = 0;
    bool completeOnStart = false;  // the player already did what the step shows

    void Init(const GameConfig* config, IManagersContainer<GameConfig>* managers) override {
        ++inits;
        // The base class stores the config and the container, which the getters return later, so
        // the override must still call it.
        StartTutorialState::Init(config, managers);
    }
    void StartState() override {
        ++starts;
        StartTutorialState::StartState();
        // Completes after the base has started the step but before this call returns, so the
        // manager receives the completion while it is still starting the group.
        if (completeOnStart) Complete();
    }
    bool IsForceTutorial() override { return true; }
    bool IsReadyOnStart() override { return true; }
    void Complete() { OnStateComplited.Raise(); }
};

/// A step that overrides nothing.
class BareStep : public StartTutorialState {};

// Registers the step under the name that the template in the last test uses for its components.
JELLY_COMPONENT(FakeStep, "TestTutorialStep");

TutorialStateData Progress(int group, std::vector<int32_t> done = {}) {
    TutorialStateData data;
    data.groupIndex = group;
    data.tutorialIndices = std::move(done);
    return data;
}

// Comparing records as text checks the group and the done steps together, including the order in
// which the steps were completed.
std::string Json(const TutorialStateData& data) { return Engine::RecordJson::Write(data); }

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() {
        Engine::Scene& scene = runtime.GetScene();
        Engine::SceneNode& root = scene.CreateNode("Tutorial");
        manager = &root.AddComponent<SimpleTutorialManager>();
        back = &scene.CreateNode("Back", &root);
        // Starts hidden, so a test that finds it active knows that a step switched it on.
        back->SetActive(false);
        manager->back = back;
        container = &scene.CreateNode("Managers").AddComponent<ManagersContainer>();
        container->tutorialManager = manager;
    }

    /// Adds a group whose steps are new FakeSteps, returned in order.
    std::vector<FakeStep*> AddGroup(int number, int steps) {
        SimpleTutorialManager::Group group;
        group.name = "Group " + std::to_string(number);
        group.tutorialGroupIndex = number;
        std::vector<FakeStep*> made;
        for (int i = 0; i < steps; ++i) {
            // The step nodes are children of the manager's node, and the manager's group refers to
            // the same components that are returned to the test.
            Engine::SceneNode& node = runtime.GetScene().CreateNode(group.name + " step " + std::to_string(i), &manager->Node());
            made.push_back(&node.AddComponent<FakeStep>());
            group.tutorialStates.push_back(made.back());
        }
        manager->tutorialGroups.push_back(std::move(group));
        return made;
    }

    /// What the game flow does with the tutorial at a scene load: skip it when complete, otherwise
    /// save every step and move to the next group (in the same scene) when one is done.
    void StartFlow(const TutorialStateData& progress) {
        if (progress.IsComplited(manager->GetGroupsCount())) {
            manager->Hide();
            return;
        }
        // Both subscriptions come before Init and StartState because a step may complete while it
        // is being started, and that completion has to be recorded as well.
        saveConnection = manager->OnStateComplited.SubscribeScoped([this](const TutorialStateData& data) {
            saved.push_back(Json(data));
        });
        groupConnection = manager->OnGroupComplited.SubscribeScoped([this](const TutorialStateData& data) {
            groupsSeen.push_back(Json(data));
            // A copy taken before the manager is set up again or hidden, so it can still be
            // recorded at the end of this handler, when the manager may be gone.
            const TutorialStateData next = data.GetNext();
            if (next.IsComplited(manager->GetGroupsCount())) {
                saveConnection.Reset();
                manager->Hide();
            } else {
                // Runs inside the manager's own completion event, so Init and StartState must cope
                // with being entered again from there.
                manager->Init(next, &config, container);
                manager->StartState();
            }
            saved.push_back(Json(next));
        });
        // Init hides the manager when the progress names no group. The raw pointer cannot show
        // that, while the reference turns false.
        Engine::Ref<SimpleTutorialManager> alive(manager);
        manager->Init(progress, &config, container);
        if (alive) manager->StartState();
    }

    // Members are destroyed in reverse order, so the connections are released before the runtime
    // that owns the manager, and the log capture outlasts them all.
    Engine::LogCapture log;
    Engine::Runtime runtime;
    GameConfig config;
    SimpleTutorialManager* manager = nullptr;
    Engine::SceneNode* back = nullptr;
    ManagersContainer* container = nullptr;
    Engine::ScopedConnection saveConnection;
    Engine::ScopedConnection groupConnection;
    std::vector<std::string> saved;
    std::vector<std::string> groupsSeen;
};

TEST_F(TutorialTest, FreshProgressRunsTheFirstGroupThenTheNextInTheSameScene) {
    const std::vector<FakeStep*> first = AddGroup(0, 1);
    const std::vector<FakeStep*> second = AddGroup(1, 1);
    StartFlow(Progress(0));
    EXPECT_EQ(first[0]->inits, 1);
    EXPECT_EQ(first[0]->starts, 1);
    EXPECT_EQ(second[0]->inits, 0) << "only the current group is set up";
    EXPECT_TRUE(back->ActiveSelf()) << "a step that takes over the screen shows the visuals";

    first[0]->Complete();
    // The group event carries the record of the group just finished, with the step already added.
    // Moving on to group 1 happens in the handler, which is why the saved list holds two records
    // and this one a single record.
    EXPECT_EQ(groupsSeen, std::vector<std::string>{R"({"groupIndex":0,"tutorialIndices":[0]})"});
    EXPECT_EQ(saved, (std::vector<std::string>{R"({"groupIndex":0,"tutorialIndices":[0]})",
                                               R"({"groupIndex":1,"tutorialIndices":[]})"}));
    EXPECT_EQ(second[0]->inits, 1);
    EXPECT_EQ(second[0]->starts, 1);
    EXPECT_EQ(Json(manager->GetStateData()), R"({"groupIndex":1,"tutorialIndices":[]})");
}

TEST_F(TutorialTest, StepsAlreadyDoneAreNeitherSetUpNorStarted) {
    const std::vector<FakeStep*> steps = AddGroup(0, 3);
    // Step 1 is already in the record, so steps 0 and 2 are the pending ones.
    StartFlow(Progress(0, {1}));
    EXPECT_EQ(steps[0]->inits, 1);
    EXPECT_EQ(steps[1]->inits, 0);
    EXPECT_EQ(steps[2]->inits, 1);
    EXPECT_EQ(steps[0]->starts, 1);
    EXPECT_EQ(steps[1]->starts, 0);
    EXPECT_EQ(steps[2]->starts, 1);

    // Completed out of order on purpose: indices are appended as steps finish, giving [1,2] and
    // then [1,2,0], not a sorted list.
    steps[2]->Complete();
    EXPECT_TRUE(groupsSeen.empty()) << "one step of the group is still pending";
    EXPECT_EQ(saved, std::vector<std::string>{R"({"groupIndex":0,"tutorialIndices":[1,2]})"});

    steps[0]->Complete();
    EXPECT_EQ(groupsSeen, std::vector<std::string>{R"({"groupIndex":0,"tutorialIndices":[1,2,0]})"})
        << "the group handler sees the last completed step";
}

TEST_F(TutorialTest, TheLastGroupDoneEndsTheTutorial) {
    const std::vector<FakeStep*> only = AddGroup(0, 1);
    // References are taken before the flow starts because finishing the only group hides the
    // tutorial, and both must then read as gone.
    Engine::Ref<SimpleTutorialManager> alive(manager);
    Engine::Ref<Engine::SceneNode> visuals(back);
    StartFlow(Progress(0));
    only[0]->Complete();
    EXPECT_FALSE(alive);
    EXPECT_FALSE(visuals);
    EXPECT_EQ(saved.back(), R"({"groupIndex":1,"tutorialIndices":[]})");
    only[0]->Complete();  // a step outliving the manager reports into nothing
    // The two records are the completed step and the move to group 1; the second completion adds
    // none.
    EXPECT_EQ(saved.size(), 2u);
}

TEST_F(TutorialTest, CompleteProgressHidesTheTutorialAtOnce) {
    const std::vector<FakeStep*> steps = AddGroup(0, 1);
    AddGroup(1, 1);
    Engine::Ref<SimpleTutorialManager> alive(manager);
    Engine::Ref<Engine::SceneNode> visuals(back);
    // Two groups exist, so index 2 is past the last one and the flow hides the tutorial without
    // calling Init.
    StartFlow(Progress(2));
    EXPECT_FALSE(alive);
    EXPECT_FALSE(visuals);
    EXPECT_EQ(steps[0]->inits, 0);
    // The references turn false at once, but the node is looked up only after a frame has run.
    runtime.Frame(1.0 / 60);
    EXPECT_EQ(runtime.GetScene().FindNode("Tutorial"), nullptr);
}

TEST_F(TutorialTest, ProgressNamingNoGroupCountsAsCompleteWithAWarning) {
    struct Case {
        int savedGroup;
    };
    // Index 1 falls in the gap between groups 0 and 2, and -1 lies below them all. Both are under
    // the count of two, so the flow would not treat them as complete.
    for (const Case c : {Case{1}, Case{-1}}) {
        // A runtime for each case, since the manager hides itself and cannot serve the next one.
        Engine::Runtime fresh;
        Engine::SceneNode& root = fresh.GetScene().CreateNode("Tutorial");
        SimpleTutorialManager& tutorial = root.AddComponent<SimpleTutorialManager>();
        Engine::SceneNode& visuals = fresh.GetScene().CreateNode("Back", &root);
        tutorial.back = &visuals;
        // Groups 0 and 2: two groups, so progress at group 1 is not complete, yet names none.
        for (int number : {0, 2}) {
            SimpleTutorialManager::Group group;
            group.tutorialGroupIndex = number;
            group.tutorialStates.push_back(&fresh.GetScene().CreateNode("Step", &root).AddComponent<FakeStep>());
            tutorial.tutorialGroups.push_back(std::move(group));
        }
        Engine::Ref<SimpleTutorialManager> alive(&tutorial);
        const TutorialStateData progress = Progress(c.savedGroup);
        ASSERT_FALSE(progress.IsComplited(tutorial.GetGroupsCount()));
        Engine::LogCapture warnings;
        // The null container is never put to use here, because no group is found and so no step is
        // set up.
        tutorial.Init(progress, &config, nullptr);
        EXPECT_FALSE(alive) << "group " << c.savedGroup;
        EXPECT_TRUE(warnings.Contains(Engine::LogLevel::Warning, "group " + std::to_string(c.savedGroup)));
        tutorial.StartState();  // what the flow may still call: nothing runs
    }
}

TEST_F(TutorialTest, AGroupNumberUsedTwiceKeepsTheFirstGroup) {
    const std::vector<FakeStep*> first = AddGroup(0, 1);
    // Same number as the first group, so the two compete for one key in the group map.
    const std::vector<FakeStep*> duplicate = AddGroup(0, 1);
    StartFlow(Progress(0));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "used twice"));
    EXPECT_EQ(first[0]->inits, 1);
    EXPECT_EQ(duplicate[0]->inits, 0);
}

TEST_F(TutorialTest, TheGroupMapIsBuiltOnceAtTheFirstInit) {
    const std::vector<FakeStep*> first = AddGroup(0, 1);
    manager->Init(Progress(0), &config, container);
    // If the map were rebuilt, the second Init would look for group 0, find only 7 and warn. Two
    // inits on the step show that it was found through the old key both times.
    manager->tutorialGroups[0].tutorialGroupIndex = 7;  // edited after the map exists
    manager->Init(Progress(0), &config, container);
    EXPECT_EQ(first[0]->inits, 2);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "does not exist"));
}

TEST_F(TutorialTest, StepsOfAnEarlierGroupNoLongerReportAfterTheNextGroupStarts) {
    const std::vector<FakeStep*> first = AddGroup(0, 1);
    // Two steps, so completing one of them leaves the group open and adds just a single record.
    const std::vector<FakeStep*> second = AddGroup(1, 2);
    StartFlow(Progress(0));
    first[0]->Complete();
    // Cleared so that the checks below see only what is reported after group 1 has started.
    saved.clear();
    first[0]->Complete();
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(Json(manager->GetStateData()), R"({"groupIndex":1,"tutorialIndices":[]})");
    second[1]->Complete();
    EXPECT_EQ(saved, std::vector<std::string>{R"({"groupIndex":1,"tutorialIndices":[1]})"});
}

TEST_F(TutorialTest, AGroupFinishedWhileItStartsDoesNotStartItsOtherSteps) {
    const std::vector<FakeStep*> first = AddGroup(0, 2);
    const std::vector<FakeStep*> second = AddGroup(1, 1);
    first[0]->completeOnStart = true;
    // With step 1 already done, step 0 is the only pending one and completes inside its own
    // StartState. The move to group 1 thus happens while the manager is still starting group 0,
    // and the new group's step must be started exactly once, not again when the outer call
    // resumes.
    StartFlow(Progress(0, {1}));
    EXPECT_EQ(first[1]->starts, 0) << "done in an earlier scene";
    EXPECT_EQ(second[0]->starts, 1);
    EXPECT_EQ(saved, (std::vector<std::string>{R"({"groupIndex":0,"tutorialIndices":[1,0]})",
                                               R"({"groupIndex":1,"tutorialIndices":[]})"}));
}

TEST_F(TutorialTest, InitKeepsItsOwnCopyOfTheProgress) {
    const std::vector<FakeStep*> steps = AddGroup(0, 2);
    {
        // Destroyed at the end of this block, so a manager that kept a reference would read a dead
        // object when the step completes below.
        const TutorialStateData scoped = Progress(0);
        manager->Init(scoped, &config, container);
    }
    steps[1]->Complete();
    EXPECT_EQ(Json(manager->GetStateData()), R"({"groupIndex":0,"tutorialIndices":[1]})");
}

TEST_F(TutorialTest, TheHandIsCopiedUnderTheVisualsOnceAndKept) {
    std::string error;
    auto hand = Engine::Template::Parse(runtime.GetResources(), "Tutorial/Hand",
                                        R"({"version":1,"root":{"name":"Hand","components":[{"type":"TutorialsHand"}]}})",
                                        error);
    ASSERT_TRUE(hand) << error;
    // Asked for before a template is assigned: the answer is null, and it must not be remembered,
    // since the same call has to succeed further down.
    EXPECT_EQ(manager->GetHand(), nullptr) << "no template yet";
    manager->tutorialsHand = Engine::Asset<Engine::Template>(hand, "Tutorial/Hand");
    back->SetActive(true);
    // A position other than the origin shows that the copy is placed where its parent is.
    back->SetPosition({10, 20, 0});
    ITutorialsHand* first = manager->GetHand();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Node().Parent(), back);
    EXPECT_EQ(first->Node().Position(), (Engine::Vec3{10, 20, 0}));
    EXPECT_EQ(manager->GetHand(), first);
    // The single child proves that the second call made no further copy; the equal pointer alone
    // would not rule out a stray one.
    EXPECT_EQ(back->ChildCount(), 1);
}

TEST_F(TutorialTest, WithoutVisualsThereIsNoHand) {
    std::string error;
    auto hand = Engine::Template::Parse(runtime.GetResources(), "Tutorial/Hand",
                                        R"({"version":1,"root":{"name":"Hand","components":[{"type":"TutorialsHand"}]}})",
                                        error);
    manager->tutorialsHand = Engine::Asset<Engine::Template>(hand, "Tutorial/Hand");
    // The template is set, so the null result below can only come from the missing parent node.
    manager->back = nullptr;
    EXPECT_EQ(manager->GetHand(), nullptr);
}

TEST_F(TutorialTest, AStepKeepsTheGameConfigAndOnlyTheGameContainer) {
    const std::vector<FakeStep*> steps = AddGroup(0, 1);
    steps[0]->Init(&config, container);
    EXPECT_EQ(steps[0]->GetGameConfig(), &config);
    EXPECT_EQ(steps[0]->GetContainer(), container);

    // Implements the same interface without being the game's ManagersContainer. A second Init with
    // it must clear the container kept from the first call, not leave the old one in place.
    struct OtherContainer : IManagersContainer<GameConfig> {};
    auto& other = runtime.GetScene().CreateNode("Other").AddComponent<OtherContainer>();
    steps[0]->Init(&config, &other);
    EXPECT_EQ(steps[0]->GetContainer(), nullptr);
}

TEST_F(TutorialTest, AStepThatOverridesNothingShowsNothingAndSaysWhy) {
    BareStep& bare = runtime.GetScene().CreateNode("Bare").AddComponent<BareStep>();
    bare.Init(&config, container);
    // The base StartState asks IsForceTutorial, and the base version of that logs the error
    // checked below. The visuals therefore stay hidden.
    bare.StartState();
    EXPECT_FALSE(back->ActiveSelf());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "IsForceTutorial is not implemented"));
}

TEST(TutorialContent, GroupsAndTheirStepsLoadFromATemplate) {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    std::string error;
    // References are node paths relative to the template's root. One names its component after a
    // colon, the others leave it out, and both forms must resolve to the step on that node. The
    // Target step is listed in both groups, so a step may belong to more than one.
    auto scene = Engine::Template::Parse(runtime.GetResources(), "Scenes/TutorialPart", R"({"version":1,"root":{
        "name":"Tutorial",
        "components":[{"type":"SimpleTutorialManager","back":"Back","tutorialGroups":[
            {"name":"Target","tutorialGroupIndex":0,"tutorialStates":["Steps/Target:TestTutorialStep"]},
            {"name":"Bomb","tutorialGroupIndex":1,"tutorialStates":["Steps/Bomb","Steps/Target"]}]}],
        "children":[{"name":"Back","active":false},
                    {"name":"Steps","children":[{"name":"Target","components":[{"type":"TestTutorialStep"}]},
                                                {"name":"Bomb","components":[{"type":"TestTutorialStep"}]}]}]}})",
                                         error);
    ASSERT_TRUE(scene) << error;
    Engine::SceneNode& root = runtime.GetScene().Instantiate(*scene);
    auto* tutorial = root.GetComponent<SimpleTutorialManager>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->GetGroupsCount(), 2);
    EXPECT_EQ(tutorial->GetBack(), root.Find("Back"));
    // Fatal on mismatch, because the two lines after the next read these entries by index.
    ASSERT_EQ(tutorial->tutorialGroups[1].tutorialStates.size(), 2u);
    EXPECT_EQ(tutorial->tutorialGroups[1].tutorialStates[0].Get(), root.Find("Steps/Bomb")->GetComponent<FakeStep>());
    EXPECT_EQ(tutorial->tutorialGroups[1].tutorialStates[1].Get(), root.Find("Steps/Target")->GetComponent<FakeStep>());
}

}  // namespace
