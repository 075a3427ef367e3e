/*
 * Runs the friend step in two waits: StartState subscribes to the start screen, then ShowAroow
 * puts an arrow over the room's first target and subscribes to that friend's enter signal, which
 * leads to OnEndState. In between, OnAfterFrame keeps the arrow over the friend. The room must
 * already be loaded when StartState runs, since the room number is checked only there.
 */
#include "tutorial/ShowTargetTutorial.h"

#include "platform/device/Log.h"
#include "platform/math/Vec3.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "tutorial/TutorialRoom.h"

namespace OrvekGames::Tutorial {

void ShowTargetTutorial::DescribeFields(Engine::TypeBuilder<ShowTargetTutorial>& t) {
    t.Field("arrowTemplate", &ShowTargetTutorial::arrowTemplate)
        .Field("arrowHorizontalTemplate", &ShowTargetTutorial::arrowHorizontalTemplate)
        .Field("startUI", &ShowTargetTutorial::startUI);
}

void ShowTargetTutorial::StartState() {
    StartTutorialState::StartState();
    if (TutorialRoom::Number(*this) != kRoom) return;
    UI::StartUI* start = startUI.Get();
    if (!start) {
        Engine::Log::Warning("ShowTargetTutorial: no start screen to wait for; the step waits");
        return;
    }
    start->OnStartGame.Unsubscribe(startConnection);
    startConnection = start->OnStartGame.Subscribe([this] { ShowAroow(); });
}

void ShowTargetTutorial::ShowAroow() {
    if (arrow) return;
    Engine::SceneNode* pal = TutorialRoom::Target(*this, 0, "ShowTargetTutorial");
    GamePlay::FriendManager* greeting = pal ? pal->GetComponent<GamePlay::FriendManager>() : nullptr;
    // TutorialRoom::Target has already reported a missing target, so this warning covers only a
    // node without a FriendManager.
    if (pal && !greeting) Engine::Log::Warning("ShowTargetTutorial: the tutorial target " + pal->Path() + " is no friend; the step waits");
    if (!greeting) return;
    Engine::SceneNode* copy = TutorialRoom::ShowArrow(*this, arrowTemplate, "ShowTargetTutorial");
    if (!copy) return;
    arrow = *copy;
    target = *pal;
    friendManager = *greeting;
    friendConnection = greeting->OnEnter.Subscribe([this] { OnEndState(); });
    OnAfterFrame();
}

void ShowTargetTutorial::OnAfterFrame() {
    Engine::SceneNode* shown = arrow.Get();
    const Engine::SceneNode* pal = target.Get();
    // The friend's position is read anew on each call, which makes the arrow follow: a friend at
    // height 3 has it at height 45.
    if (shown && pal) shown->SetPosition(pal->Position() + Engine::Vec3::Up() * kArrowHeight);
}

void ShowTargetTutorial::OnEndState() {
    // The start signal is dropped because clearing arrow reopens the guard in ShowAroow, and
    // another start would put up a second arrow.
    if (UI::StartUI* start = startUI.Get()) start->OnStartGame.Unsubscribe(startConnection);
    if (Engine::SceneNode* shown = arrow.Get()) GetScene().Destroy(*shown);
    arrow.Reset();
    OnStateComplited.Raise();
    if (GamePlay::FriendManager* greeting = friendManager.Get()) greeting->OnEnter.Unsubscribe(friendConnection);
    Engine::Log::Warning("Complete ShowTargetTutorial - 1");
}

void ShowTargetTutorial::OnDestroy() {
    if (UI::StartUI* start = startUI.Get()) start->OnStartGame.Unsubscribe(startConnection);
    if (GamePlay::FriendManager* greeting = friendManager.Get()) greeting->OnEnter.Unsubscribe(friendConnection);
}

JELLY_COMPONENT(ShowTargetTutorial, "ShowTargetTutorial");

}  // namespace OrvekGames::Tutorial
