#pragma once

#include "gameplay/FriendManager.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Template.h"
#include "platform/tasks/Signal.h"
#include "tutorial/StartTutorialState.h"
#include "ui/StartUI.h"

namespace OrvekGames::Tutorial {

/// Room 1's step: once the player presses start, an arrow hovers above the friend and follows it;
/// reaching the friend completes the step. In any other room it stays dormant.
class ShowTargetTutorial : public StartTutorialState {
public:
    static constexpr int32_t kRoom = 1;
    static constexpr float kArrowHeight = 42.0f;

    Engine::Asset<Engine::Template> arrowTemplate;            // the arrow above the friend (set in the editor)
    Engine::Asset<Engine::Template> arrowHorizontalTemplate;  // not used by this step
    Engine::Ref<UI::StartUI> startUI;                         // the start screen (set in the editor)
    Engine::Ref<Engine::SceneNode> arrow;                     // the arrow while it is shown

    void StartState() override;
    bool IsForceTutorial() override { return true; }
    bool IsReadyOnStart() override { return true; }

    static void DescribeFields(Engine::TypeBuilder<ShowTargetTutorial>& t);

protected:
    void OnAfterFrame() override;
    void OnDestroy() override;

private:
    void ShowAroow();
    void OnEndState();

    Engine::SignalConnection startConnection;
    Engine::SignalConnection friendConnection;
    Engine::Ref<Engine::SceneNode> target;
    Engine::Ref<GamePlay::FriendManager> friendManager;
};

}  // namespace OrvekGames::Tutorial
