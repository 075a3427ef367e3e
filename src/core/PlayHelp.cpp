/*
 * Drives the aids for a new player from the signals for the start of play, a win and a loss.
 * OnStart fetches the help record, applies it to the character's input and subscribes. OnPlay then
 * takes the room from the referee and sets up the opening view, the edge markers, the hint and the
 * sample drag. The drag ends at the first unclaimed touch or with the room. A change to the
 * record, by the switch or by an opening view, is saved at once.
 */
#include "core/PlayHelp.h"

#include "core/IGamePlayManager.h"
#include "gameplay/FriendManager.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/AimGuide.h"
#include "player/PlayerCameraController.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "tutorial/StartTutorialHelper.h"

namespace OrvekGames {

void PlayHelp::DescribeFields(Engine::TypeBuilder<PlayHelp>& t) {
    t.Field("container", &PlayHelp::container)
        .Field("settingUI", &PlayHelp::settingUI)
        .Field("playerUI", &PlayHelp::playerUI)
        .Field("goalMarker", &PlayHelp::goalMarker);
}

// Walks container, referee and player, and gives null as soon as one link is unset, so callers
// test only the final pointer.
Player::PlayerController* PlayHelp::Controller() const {
    GamePlay::IGamePlayManager* referee = container ? container->GetGamePlayManager() : nullptr;
    Player::PlayerManager* player = referee ? referee->GetPlayerManager() : nullptr;
    return player ? player->playerController.Get() : nullptr;
}

// Started after the game flow has loaded the room (its creation does that).
void PlayHelp::OnStart() {
    Data::IDataManager* data = container ? container->GetDataManager() : nullptr;
    if (!data) {
        Engine::Log::Warning("PlayHelp: no container with a data manager; the help stays off");
        return;
    }
    // The data manager came through the container, so the container is known to be set from here
    // on and is used without a test.
    helpData = data->GetHelpData();
    if (Player::PlayerController* controller = Controller()) {
        aimGuide = controller->Node().GetComponentInChildren<Player::AimGuide>();
    }
    ApplyAimGuide();
    if (UI::SettingUI* settings = settingUI.Get()) {
        settings->SetAimGuide(helpData->aimGuideIsOn);
        // The switch is set before its signal is subscribed, so showing the saved value cannot
        // come back through SetAimGuide and cause a save.
        connections.push_back(settings->OnAimGuideChanged.SubscribeScoped([this](bool isOn) { SetAimGuide(isOn); }));
    }
    if (UI::IMainUI* ui = container->GetMainUI()) {
        connections.push_back(ui->OnStartGame().SubscribeScoped([this] { OnPlay(); }));
    }
    if (GamePlay::IGamePlayManager* referee = container->GetGamePlayManager()) {
        connections.push_back(referee->OnLevelPassed().SubscribeScoped([this](GamePlay::LevelManager&) { OnRoomEnded(); }));
        connections.push_back(referee->OnPlayerLose().SubscribeScoped([this](Player::PlayerManager&) { OnRoomEnded(); }));
    }
}

void PlayHelp::SetAimGuide(bool isOn) {
    helpData->aimGuideIsOn = isOn;
    ApplyAimGuide();
    Save();
}

void PlayHelp::ApplyAimGuide() {
    Player::PlayerController* controller = Controller();
    if (Player::PlayerInputManager* input = controller ? controller->inputManager.Get() : nullptr) {
        input->aimOnRelease = helpData->aimGuideIsOn;
    }
}

void PlayHelp::Save() {
    // The whole record is written, so the switch and the list of introduced rooms go out together.
    if (Data::IDataManager* data = container ? container->GetDataManager() : nullptr) data->SaveHelpData(*helpData);
}

void PlayHelp::OnPlay() {
    GamePlay::IGamePlayManager* referee = container ? container->GetGamePlayManager() : nullptr;
    GamePlay::LevelManager* room = referee ? referee->GetLevelManager() : nullptr;
    if (!room) return;
    GamePlay::FriendManager* pal = room->GetFriendManager();
    Player::PlayerController* controller = Controller();
    Player::PlayerCameraController* follow = controller ? controller->cameraController.Get() : nullptr;
    const int32_t number = room->GetLevelData() ? room->GetLevelData()->number : 0;
    // A room is marked only when both the friend and the camera are there to show it; otherwise
    // the opening view stays due for a later play.
    if (pal && follow && !helpData->IsIntroduced(number)) {
        follow->Introduce(pal->Node());
        helpData->MarkIntroduced(number);
        Save();
    }
    if (UI::GoalMarker* marker = goalMarker.Get()) {
        auto* tutorial = container->GetTutorialManager();
        marker->SetTargets(follow ? follow->playerCamera.Get() : nullptr, pal ? &pal->Node() : nullptr,
                           tutorial ? tutorial->GetBack() : nullptr);
    }
    // Looked up after the view and the markers, because those also serve rooms that have no
    // helper.
    const Tutorial::StartTutorialHelper* helper = room->GetTutorialHelper();
    if (!helper) return;
    // The drag is shown on screen as the finger would make it: the input negates x for the world.
    if (UI::PlayerUI* hud = playerUI.Get()) hud->SetHint(helper->hint, {-helper->demoDrag.x, helper->demoDrag.y});
    const bool hasDrag = helper->demoDrag.x != 0.0f || helper->demoDrag.y != 0.0f;
    if (Player::AimGuide* guide = aimGuide.Get(); guide && hasDrag) {
        // The guide takes the drag in the input's own terms, while the hint gets x negated: a
        // demoDrag of (2, 1) arrives here as (2, 1) and at the hint as (-2, 1).
        guide->Demonstrate(helper->demoDrag);
        demonstrating = true;
    }
}

// The shown drag lasts until the player's own first touch, as the hint does.
void PlayHelp::OnUpdate() {
    if (!demonstrating) return;
    const Engine::Input& input = GetRuntime().GetInput();
    // A claimed press does not count as the player's first touch, so the drag stays on show until
    // an unclaimed one.
    if (!input.PointerWentDown() || input.PointerClaimed()) return;
    demonstrating = false;
    if (Player::AimGuide* guide = aimGuide.Get()) guide->StopDemonstrating();
}

// Shared by win and loss. A room can end before any touch, so the sample drag is stopped here as
// well as in OnUpdate.
void PlayHelp::OnRoomEnded() {
    if (UI::GoalMarker* marker = goalMarker.Get()) marker->ClearTargets();
    demonstrating = false;
    if (Player::AimGuide* guide = aimGuide.Get()) guide->StopDemonstrating();
}

JELLY_COMPONENT(PlayHelp, "PlayHelp");

}  // namespace OrvekGames
