#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/TutorialStateData.h"
#include "platform/device/Log.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Template.h"
#include "platform/tasks/Signal.h"
#include "tutorial/ITutorialState.h"
#include "tutorial/ITutorialsHand.h"
#include "tutorial/TutorialStateGroup.h"

namespace OrvekGames::Tutorial {

/// The tutorial state machine: the authored groups of steps and the saved progress through them.
/// Init sets up every pending step of the current group at once; each completed step is recorded
/// in the progress record, which is passed on through OnStateComplited (and OnGroupComplited once
/// the group's last pending step is done) so that the game flow can save it and move on.
template <class Config, class Container>
class ITutorialManager : public Engine::Component {
public:
    using Group = TutorialStateGroup<Config, Container>;
    using State = ITutorialState<Config, Container>;

    Engine::Ref<Engine::SceneNode> back;            // root of the tutorial's visuals (arrows, hand)
    Engine::Asset<Engine::Template> tutorialsHand;  // the pointing hand, copied on first use
    std::vector<Group> tutorialGroups;              // as authored

    /// A step was completed; carries the progress record.
    Engine::Signal<const Data::TutorialStateData&> OnStateComplited;
    /// The last pending step of the current group was completed; carries the same record.
    Engine::Signal<const Data::TutorialStateData&> OnGroupComplited;

    static void DescribeFields(Engine::TypeBuilder<ITutorialManager>& t) {
        t.Field("back", &ITutorialManager::back)
            .Field("tutorialsHand", &ITutorialManager::tutorialsHand)
            .Field("tutorialGroups", &ITutorialManager::tutorialGroups);
    }

    /// The number of authored groups.
    int32_t GetGroupsCount() const { return static_cast<int32_t>(tutorialGroups.size()); }
    /// The visuals' root node (null when absent).
    Engine::SceneNode* GetBack() const { return back.Get(); }
    /// The current progress record.
    const Data::TutorialStateData& GetStateData() const { return stateData; }

    /// Makes `progress` current and sets up its group's pending steps. A group number that names no
    /// group ends the tutorial for this scene (warning, then Hide).
    virtual void Init(const Data::TutorialStateData& progress, const Config* gameConfig, Container* container) {
        ++initCount;
        BuildGroupsIfNeeded();
        DropStepConnections();
        stateData = progress;
        tutorialGroup.reset();
        const auto found = groups->find(stateData.groupIndex);
        if (found == groups->end()) {
            Engine::Log::Warning("Tutorial progress names group " + std::to_string(stateData.groupIndex) +
                                 ", which does not exist; the tutorial counts as complete");
            Hide();
            return;
        }
        tutorialGroup = found->second;
        count = static_cast<int32_t>(stateData.tutorialIndices.size());
        SetUpPendingSteps(gameConfig, container);
    }

    /// Ends the tutorial's presence in the scene.
    virtual void Hide() = 0;

    /// Starts the current group's pending steps, in list order.
    virtual void StartState() {
        if (!tutorialGroup) return;
        const Group& group = tutorialGroups[*tutorialGroup];
        const uint64_t startedFor = initCount;
        for (size_t i = 0; i < group.tutorialStates.size(); ++i) {
            // A step that completes as it starts may finish the group, and the next group is then
            // set up and started inside this call: the rest of this group is no longer pending.
            if (initCount != startedFor) return;
            if (IsDone(static_cast<int32_t>(i))) continue;
            if (State* step = group.tutorialStates[i].Get()) step->StartState();
        }
    }

    /// The hand visual, copied from `tutorialsHand` under `back` on the first request; null when
    /// `back` or the template is missing.
    ITutorialsHand* GetHand() {
        if (!hand && back && tutorialsHand) {
            Engine::SceneNode& copy = GetScene().Instantiate(*tutorialsHand, back->Position(), back->Rotation(), back.Get());
            hand = copy.GetComponentInChildren<ITutorialsHand>(true);
            if (!hand) Engine::Log::Error("Tutorial hand template " + tutorialsHand.Path() + " carries no hand");
        }
        return hand.Get();
    }

protected:
    ITutorialManager() = default;

    void OnDestroy() override { DropStepConnections(); }

private:
    void BuildGroupsIfNeeded() {
        if (groups) return;
        groups.emplace();
        for (size_t i = 0; i < tutorialGroups.size(); ++i) {
            const int32_t number = tutorialGroups[i].tutorialGroupIndex;
            if (!groups->emplace(number, i).second) {
                Engine::Log::Error("Tutorial group number " + std::to_string(number) + " is used twice (\"" +
                                   tutorialGroups[i].name + "\"); the first one counts");
            }
        }
    }

    void SetUpPendingSteps(const Config* gameConfig, Container* container) {
        const Group& group = tutorialGroups[*tutorialGroup];
        for (size_t i = 0; i < group.tutorialStates.size(); ++i) {
            const int32_t position = static_cast<int32_t>(i);
            if (IsDone(position)) continue;
            State* step = group.tutorialStates[i].Get();
            if (!step) {
                Engine::Log::Error("Tutorial group \"" + group.name + "\" has no step at position " +
                                   std::to_string(position));
                continue;
            }
            step->Init(gameConfig, container);
            Engine::Ref<ITutorialManager> self(this);
            stepConnections.push_back({Engine::Ref<State>(step), step->SubscribeStateComplited([self, position] {
                                           if (self) self->OnStepComplited(position);
                                       })});
        }
    }

    void OnStepComplited(int32_t position) {
        ++count;
        stateData.tutorialIndices.push_back(position);
        OnStateComplited.Raise(stateData);
        if (tutorialGroup && count == static_cast<int32_t>(tutorialGroups[*tutorialGroup].tutorialStates.size())) {
            OnGroupComplited.Raise(stateData);
        }
    }

    bool IsDone(int32_t position) const {
        for (int32_t done : stateData.tutorialIndices) {
            if (done == position) return true;
        }
        return false;
    }

    // A later group's Init (or the manager's end) stops the earlier steps from reporting into a
    // record that is no longer theirs.
    void DropStepConnections() {
        for (auto& connection : stepConnections) {
            if (State* step = connection.step.Get()) step->UnsubscribeStateComplited(connection.connection);
        }
        stepConnections.clear();
    }

    struct StepConnection {
        Engine::Ref<State> step;
        Engine::SignalConnection connection;
    };

    std::optional<std::map<int32_t, size_t>> groups;  // group number -> slot in tutorialGroups, built once
    std::optional<size_t> tutorialGroup;              // slot of the current group
    Data::TutorialStateData stateData;
    int32_t count = 0;  // completed steps of the current group
    uint64_t initCount = 0;
    Engine::Ref<ITutorialsHand> hand;
    std::vector<StepConnection> stepConnections;
};

}  // namespace OrvekGames::Tutorial
