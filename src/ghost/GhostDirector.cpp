/*
 * Runs a room's ghost beside the game flow. At the start it listens for play, win and loss and
 * replays one script, the shipped line or the saved best run, into a path; only a winning replay
 * becomes a puppet. From PLAY, the end of a frame captures the player's input and then poses the
 * puppet by the referee's clock. A win ends the capture and may save it as the new best run, while
 * a loss counts towards offering the shipped line. The referee found in OnStart supplies the
 * clock, the room and the result to all of this.
 */
#include "ghost/GhostDirector.h"

#include <chrono>

#include "core/GamePlayManager.h"
#include "core/RoomSession.h"
#include "data/IDataManager.h"
#include "data/NextLoad.h"
#include "gameplay/LevelManager.h"
#include "ghost/GhostPath.h"
#include "ghost/GhostRecorder.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/PlayerCameraController.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "player/PlayerManager.h"
#include "ui/IMainUI.h"

namespace OrvekGames::Ghost {

JELLY_COMPONENT(GhostDirector, "GhostDirector");

void GhostDirector::DescribeFields(Engine::TypeBuilder<GhostDirector>& t) {
    t.Field("container", &GhostDirector::container)
        .Field("settingUI", &GhostDirector::settingUI)
        .Field("lostUI", &GhostDirector::lostUI)
        .Field("dragMarks", &GhostDirector::dragMarks);
}

bool GhostDirector::LoadLine(Engine::Runtime& runtime, int32_t room, Engine::InputScript& line, std::string& error) {
    const std::string path = kSolutionFolder + GamePlay::RoomSession::RoomNumberText(room);
    Engine::Resources& resources = runtime.GetResources();
    // Checked before loading, so the reason tells a room without a line from a file that fails to
    // load.
    if (!resources.Exists(path, ".json")) {
        error = path + ": the room ships no line";
        return false;
    }
    return Engine::InputScript::Load(resources.FilePath(path, ".json"), line, error);
}

// Started after the game flow has loaded the room (its creation does that).
void GhostDirector::OnStart() {
    Data::IDataManager* data = container ? container->GetDataManager() : nullptr;
    GamePlay::IGamePlayManager* judge = container ? container->GetGamePlayManager() : nullptr;
    // The container hands out the interface, but the clock and signals used here are taken from
    // the concrete class; another implementation casts to null and leaves the room without ghosts.
    referee = dynamic_cast<GamePlay::GamePlayManager*>(judge);
    if (!data || !referee) {
        Engine::Log::Warning("GhostDirector: no container with a data manager and a referee; no ghosts");
        return;
    }
    ghostData = data->GetGhostData();
    if (UI::SettingUI* settings = settingUI.Get()) {
        // The switch is set before the subscription below, so this first setting cannot come back
        // as a change and be saved again.
        settings->SetGhost(ghostData->bestRunGhostIsOn);
        // The handlers capture this, so their connections are kept in a member and last no longer
        // than the director.
        connections.push_back(settings->OnGhostChanged.SubscribeScoped([this](bool isOn) { SetBestRunGhost(isOn); }));
    }
    if (UI::IMainUI* ui = container->GetMainUI()) {
        connections.push_back(ui->OnStartGame().SubscribeScoped([this] { OnPlay(); }));
    }
    connections.push_back(referee->OnLevelPassed().SubscribeScoped([this](GamePlay::LevelManager&) { OnWon(); }));
    connections.push_back(referee->OnPlayerLose().SubscribeScoped([this](Player::PlayerManager&) { OnLost(); }));
    if (const int32_t room = RoomNumber(); room > 0) Prepare(room);
}

void GhostDirector::Prepare(int32_t room) {
    Data::NextLoad& next = Data::NextLoad::Of(GetScene());
    // Read and cleared before anything is prepared, so the request is used up even when the line
    // then fails to load or to win.
    const bool lineAsked = next.showSolution;
    next.showSolution = false;  // shown once; the next load plays as usual
    // A request for the line rules out the best run for this load, even if no line can be shown: a
    // room has at most one ghost.
    if (lineAsked) {
        PrepareLine(room);
    } else if (ghostData->bestRunGhostIsOn) {
        PrepareBestRun(room);
    }
}

void GhostDirector::PrepareLine(int32_t room) {
    Engine::InputScript line;
    std::string error;
    if (!LoadLine(GetRuntime(), room, line, error)) {
        Engine::Log::Warning("Show me: " + error);
        return;
    }
    // The line is shown in the player's present skin and without aim on release, whereas a best
    // run is replayed with the skin and aim setting it was saved with.
    ReplayAsGhost(Kind::Line, line, SkinNumber(), false, "ShowMeGhost");
}

void GhostDirector::PrepareBestRun(int32_t room) {
    Data::IDataManager& data = *container->GetDataManager();
    const std::shared_ptr<Data::BestRunData> best = data.GetBestRun(room);
    if (!best) return;
    if (!ReplayAsGhost(Kind::BestRun, best->ToScript(Engine::InputScript::kDefaultFrameTime), best->skinNumber, best->aimGuide,
                       "BestRunGhost")) {
        // Content changed under it: the run is dropped rather than shown going somewhere else.
        Engine::Log::Info("Best run of room " + std::to_string(room) + " no longer wins when replayed; it is dropped");
        // A false result covers a replay that does not load as well as one that does not win, and
        // the saved run is deleted in both cases.
        data.DeleteBestRun(room);
    }
}

// Replays `script` headless and puts its ghost in the room, hidden until PLAY; false when the replay
// does not win (then no ghost).
bool GhostDirector::ReplayAsGhost(Kind shown, const Engine::InputScript& script, int32_t skinNumber, bool aimGuide,
                                  const char* name) {
    GhostTake take;
    take.roomPath = GamePlay::RoomSession::RoomPath(RoomNumber());
    take.skinNumber = skinNumber;
    take.aimOnRelease = aimGuide;
    GamePlay::RoomTrialResult result;
    std::string error;
    const auto began = std::chrono::steady_clock::now();
    // The whole replay is done within this call, before the room goes on; the time it took is
    // logged below.
    std::unique_ptr<GhostPath> path = GhostRecorder::Record(GetRuntime().SharedResources(), take, script, result, error);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    if (!path) {
        Engine::Log::Warning(std::string(name) + ": the replay does not load: " + error);
        return false;
    }
    Engine::Log::Infof("%s: %zu frames replayed in %.1f ms (%s)", name, path->FrameCount(), ms,
                       GamePlay::RoomTrialResult::OutcomeName(result.outcome));
    // Nothing has been stored yet, so a replay that does not win leaves kind at None and puppet
    // null, which the frame code takes as no ghost.
    if (result.outcome != GamePlay::RoomOutcome::Won) return false;
    kind = shown;
    puppet = std::make_unique<GhostPuppet>(GetScene(), std::shared_ptr<const GhostPath>(std::move(path)), name);
    // The marks keep a pointer into the puppet's path, so the puppet must not be replaced or
    // dropped while they follow it.
    if (DragMarks* marks = dragMarks.Get(); marks && shown == Kind::Line) marks->Follow(&puppet->Path());
    UpdateVisibility();
    return true;
}

void GhostDirector::SetBestRunGhost(bool isOn) {
    ghostData->bestRunGhostIsOn = isOn;
    if (Data::IDataManager* data = container ? container->GetDataManager() : nullptr) data->SaveGhostData(*ghostData);
    // This shows or hides a best run prepared at the load. If the switch was off then, there is no
    // puppet, and turning it on now takes effect at the next load.
    UpdateVisibility();
}

void GhostDirector::UpdateVisibility() {
    if (!puppet) return;
    bool visible = playing;
    if (kind == Kind::BestRun) visible = visible && ghostData->bestRunGhostIsOn;
    // The shown line goes a moment after it has reached the friend: then the room is the player's.
    if (kind == Kind::Line && referee && puppet->Path().FrameCount() > 0) {
        // With a last frame stamped 12.0 the line stays visible up to 13.5 on the room's clock. A
        // best run has no such limit.
        const GhostPath& path = puppet->Path();
        visible = visible && referee->GetTimer() <= path.TimeOf(path.FrameCount() - 1) + kLineLingers;
    }
    if (visible != puppet->Visible()) puppet->SetVisible(visible);
    // Said at PLAY, where the ghost first shows: a line of the log is not written during play.
    if (visible && !seen) {
        seen = true;
        Engine::Log::Info(puppet->Root() ? puppet->Root()->Name() + " is on screen" : "a ghost is on screen");
    }
}

// What the ghost did, for whoever reads the log (the window tests do), once the room has gone.
void GhostDirector::OnDestroy() {
    if (arrived) Engine::Log::Info(std::string(kind == Kind::Line ? "ShowMeGhost" : "BestRunGhost") + " has reached the friend");
}

void GhostDirector::OnPlay() {
    playing = true;
    UpdateVisibility();
    Engine::Runtime& runtime = GetRuntime();
    const Engine::Device& device = runtime.GetDevice();
    // Captured with the same frame time that ToScript is given in PrepareBestRun and KeepIfBest;
    // change them together.
    capture.Start({static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())},
                  runtime.GetInput().PointerPosition(), Engine::InputScript::kDefaultFrameTime);
}

// After the updates: the room's clock has taken this frame's time.
void GhostDirector::OnAfterFrame() {
    if (!referee) return;
    const float now = referee->GetTimer();
    // Captured before the puppet is looked at, because a room without a ghost can still produce a
    // best run.
    capture.CaptureFrame(GetRuntime().GetInput(), now);
    if (!puppet) return;
    UpdateVisibility();
    // ShowAt poses the puppet and gives the frame it shows, so it is called only while the ghost
    // is visible. Of 300 frames, 299 is the last and marks the arrival.
    if (puppet->Visible() && puppet->ShowAt(now) + 1 == puppet->Path().FrameCount()) arrived = true;
    if (kind == Kind::Line) FollowWithTheCamera();
    if (DragMarks* marks = dragMarks.Get(); marks && kind == Kind::Line) {
        if (puppet->Visible()) {
            marks->ShowAt(now);
        } else {
            marks->Follow(nullptr);
        }
    }
}

// While the shown line plays the camera watches it, until the player touches the room (a press the UI
// did not take) or the line has gone; then it glides back to the player.
void GhostDirector::FollowWithTheCamera() {
    const Engine::Input& input = GetRuntime().GetInput();
    // Nothing sets watching again, so one such press gives the camera back for the rest of the
    // room.
    if (input.PointerWentDown() && !input.PointerClaimed()) watching = false;
    Player::PlayerManager* player = referee ? referee->GetPlayerManager() : nullptr;
    Player::PlayerController* controller = player ? player->playerController.Get() : nullptr;
    Player::PlayerCameraController* camera = controller ? controller->cameraController.Get() : nullptr;
    if (!camera) return;
    camera->Watch(watching && puppet->Visible() ? puppet->Body() : nullptr);
}

void GhostDirector::OnWon() {
    capture.Stop();
    const int32_t room = RoomNumber();
    // A win breaks the row of losses, even when the run itself is not kept.
    Data::NextLoad::Of(GetScene()).lossesInRow = 0;
    if (room > 0) KeepIfBest(room);
}

void GhostDirector::OnLost() {
    capture.Stop();
    const int32_t room = RoomNumber();
    if (room <= 0) return;
    // Counted before the defeat screen is looked for, so a loss is remembered without one.
    const int32_t losses = Data::NextLoad::Of(GetScene()).CountLoss(room);
    UI::LostUI* lost = lostUI.Get();
    // With the limit at 2, the first loss offers nothing; the second and later ones in a row do.
    if (!lost || losses < kLossesBeforeShowMe) return;
    const std::string line = kSolutionFolder + GamePlay::RoomSession::RoomNumberText(room);
    // The screen is also told when the room ships no line, with false.
    lost->OfferShowMe(GetRuntime().GetResources().Exists(line, ".json"));
}

// A win replaces the saved run when it beats it and replays to a win itself.
void GhostDirector::KeepIfBest(int32_t room) {
    // The cheap checks come first and the full replay last. The saved run is overwritten only
    // after all of them pass, so a rejected win leaves it as it was.
    if (!capture.Complete()) return;
    Data::IDataManager& data = *container->GetDataManager();
    Data::BestRunData run = capture.Run();
    // Stars and time come from the referee's result and clock, and they must be set before Beats
    // compares the runs.
    run.stars = referee->GetLevelResult()->stars;
    run.time = referee->GetTimer();
    run.skinNumber = SkinNumber();
    run.aimGuide = AimGuideOn();
    const std::shared_ptr<Data::BestRunData> saved = data.GetBestRun(room);
    // Without a saved run there is nothing to beat, and the win goes straight on to the remaining
    // checks.
    if (saved && !run.Beats(*saved)) return;
    if (const std::string problem = run.Problem(); !problem.empty()) {
        Engine::Log::Warning("Best run of room " + std::to_string(room) + " is not kept: " + problem);
        return;
    }
    // Built from the run's own skin and aim setting, just as PrepareBestRun replays it. If the two
    // differed, a run accepted here could fail at the next load and be deleted.
    GhostTake take;
    take.roomPath = GamePlay::RoomSession::RoomPath(room);
    take.skinNumber = run.skinNumber;
    take.aimOnRelease = run.aimGuide;
    GamePlay::RoomTrialResult replayed;
    std::string error;
    const auto path = GhostRecorder::Record(GetRuntime().SharedResources(), take,
                                            run.ToScript(Engine::InputScript::kDefaultFrameTime), replayed, error);
    if (!path || replayed.outcome != GamePlay::RoomOutcome::Won) {
        Engine::Log::Info("Best run of room " + std::to_string(room) + " does not win when replayed; the saved one stays");
        return;
    }
    data.SaveBestRun(room, run);
}

// Gives 0 while there is no referee, room or level data; callers take only numbers above 0 as a
// room.
int32_t GhostDirector::RoomNumber() const {
    GamePlay::LevelManager* room = referee ? referee->GetLevelManager() : nullptr;
    return room && room->GetLevelData() ? room->GetLevelData()->number : 0;
}

int32_t GhostDirector::SkinNumber() const {
    Data::IPlayerProfileManager* profiles = container ? container->GetPlayerProfileManager() : nullptr;
    return profiles ? profiles->GetPlayerData().skinNumber : 0;
}

// A missing link anywhere between the referee and the input manager reads as the guide being off.
bool GhostDirector::AimGuideOn() const {
    Player::PlayerManager* player = referee ? referee->GetPlayerManager() : nullptr;
    Player::PlayerController* controller = player ? player->playerController.Get() : nullptr;
    Player::PlayerInputManager* input = controller ? controller->inputManager.Get() : nullptr;
    return input && input->aimOnRelease;
}

}  // namespace OrvekGames::Ghost
