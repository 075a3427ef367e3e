/*
 * Runs the bomb step as a chain of signals: StartState waits for the start signal, ShowArrow marks
 * the mine and waits for it to be taken, ShowWall moves the marking to the wall and waits for the
 * mine to be set, and OnEndState reports completion. The phases share arrow, target and offset,
 * from which OnAfterFrame places whichever arrow is up. If ShowArrow finds no usable mine, wall or
 * template, it subscribes to nothing further, and the next start signal tries again.
 */
#include "tutorial/ShowBombTutorial.h"

#include "platform/device/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "tutorial/TutorialRoom.h"

namespace OrvekGames::Tutorial {

void ShowBombTutorial::DescribeFields(Engine::TypeBuilder<ShowBombTutorial>& t) {
    t.Field("arrowTemplate", &ShowBombTutorial::arrowTemplate)
        .Field("arrowHorizontalTemplate", &ShowBombTutorial::arrowHorizontalTemplate)
        .Field("startUI", &ShowBombTutorial::startUI);
}

void ShowBombTutorial::StartState() {
    StartTutorialState::StartState();
    if (TutorialRoom::Number(*this) != kRoom) return;
    UI::StartUI* start = startUI.Get();
    if (!start) {
        Engine::Log::Warning("ShowBombTutorial: no start screen to wait for; the step waits");
        return;
    }
    // Dropping the earlier subscription first keeps a repeated StartState from leaving two
    // handlers on the start signal.
    start->OnStartGame.Unsubscribe(startConnection);
    startConnection = start->OnStartGame.Subscribe([this] { ShowArrow(); });
}

void ShowBombTutorial::ShowArrow() {
    // mine stays set after the first arrow, so a further start signal is ignored even when the
    // wall phase has no arrow to show.
    if (arrow || mine) return;
    Engine::SceneNode* mineNode = TutorialRoom::Target(*this, 0, "ShowBombTutorial");
    GamePlay::MineManager* bomb = mineNode ? mineNode->GetComponent<GamePlay::MineManager>() : nullptr;
    if (mineNode && !bomb) Engine::Log::Warning("ShowBombTutorial: the tutorial target " + mineNode->Path() + " is no mine; the step waits");
    // The wall is needed later; a room without it is refused now rather than half-way.
    if (!bomb || !TutorialRoom::Target(*this, 1, "ShowBombTutorial")) return;
    Engine::SceneNode* copy = TutorialRoom::ShowArrow(*this, arrowTemplate, "ShowBombTutorial");
    if (!copy) return;
    arrow = *copy;
    // The position is read once, so this arrow stays put even if the mine moves.
    target = mineNode->Position();
    offset = kMineOffset;
    mine = *bomb;
    takeConnection = bomb->OnTakeMine.Subscribe([this] { ShowWall(); });
    OnAfterFrame();
}

void ShowBombTutorial::OnAfterFrame() {
    if (Engine::SceneNode* shown = arrow.Get()) shown->SetPosition(target + offset);
}

void ShowBombTutorial::DropArrow() {
    if (Engine::SceneNode* shown = arrow.Get()) GetScene().Destroy(*shown);
    arrow.Reset();
}

void ShowBombTutorial::ShowWall() {
    Engine::Log::Warning("ShowWall State");
    DropArrow();
    if (Engine::SceneNode* copy = TutorialRoom::ShowArrow(*this, arrowHorizontalTemplate, "ShowBombTutorial")) arrow = *copy;
    if (Engine::SceneNode* wall = TutorialRoom::Target(*this, 1, "ShowBombTutorial")) target = wall->Position();
    // The offset shifts the arrow sideways and up: a wall at (30, 0, 5) puts it at (12, 20, 5).
    offset = kWallOffset;
    GamePlay::MineManager* bomb = mine.Get();
    if (!bomb) return;
    bomb->OnTakeMine.Unsubscribe(takeConnection);
    setConnection = bomb->OnSetMine.Subscribe([this] { OnEndState(); });
    OnAfterFrame();
}

void ShowBombTutorial::OnEndState() {
    // Unsubscribing before the raise keeps a later mine from completing the step twice, which
    // would add its position to the progress record again.
    if (GamePlay::MineManager* bomb = mine.Get()) bomb->OnSetMine.Unsubscribe(setConnection);
    if (UI::StartUI* start = startUI.Get()) start->OnStartGame.Unsubscribe(startConnection);
    DropArrow();
    OnStateComplited.Raise();
    Engine::Log::Warning("Complete ShowBombTutorial - 2");
}

void ShowBombTutorial::OnDestroy() {
    if (UI::StartUI* start = startUI.Get()) start->OnStartGame.Unsubscribe(startConnection);
    if (GamePlay::MineManager* bomb = mine.Get()) {
        bomb->OnTakeMine.Unsubscribe(takeConnection);
        bomb->OnSetMine.Unsubscribe(setConnection);
    }
}

JELLY_COMPONENT(ShowBombTutorial, "ShowBombTutorial");

}  // namespace OrvekGames::Tutorial
