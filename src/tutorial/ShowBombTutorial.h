#pragma once

#include "gameplay/MineManager.h"
#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Template.h"
#include "platform/tasks/Signal.h"
#include "tutorial/StartTutorialState.h"
#include "ui/StartUI.h"

namespace OrvekGames::Tutorial {

/// Room 3's step: once the player presses start, an arrow stands above the mine; when an arm takes
/// the mine a sideways arrow points at the wall to bomb; setting the mine on the wall completes the
/// step. In any other room it stays dormant.
class ShowBombTutorial : public StartTutorialState {
public:
    static constexpr int32_t kRoom = 3;
    static constexpr Engine::Vec3 kMineOffset = {0, 18, 0};
    static constexpr Engine::Vec3 kWallOffset = {-18, 20, 0};

    Engine::Asset<Engine::Template> arrowTemplate;            // the arrow above the mine (set in the editor)
    Engine::Asset<Engine::Template> arrowHorizontalTemplate;  // the sideways arrow at the wall (set in the editor)
    Engine::Ref<UI::StartUI> startUI;                         // the start screen (set in the editor)
    Engine::Ref<Engine::SceneNode> arrow;                     // the arrow while one is shown
    Engine::Vec3 target;                                      // the world point the arrow marks
    Engine::Vec3 offset;                                      // added to target

    void StartState() override;
    bool IsForceTutorial() override { return true; }
    bool IsReadyOnStart() override { return true; }

    static void DescribeFields(Engine::TypeBuilder<ShowBombTutorial>& t);

protected:
    void OnAfterFrame() override;
    void OnDestroy() override;

private:
    void ShowArrow();
    void ShowWall();
    void OnEndState();
    void DropArrow();

    Engine::SignalConnection startConnection;
    Engine::SignalConnection takeConnection;
    Engine::SignalConnection setConnection;
    Engine::Ref<GamePlay::MineManager> mine;
};

}  // namespace OrvekGames::Tutorial
