#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ManagersContainer.h"
#include "data/GhostData.h"
#include "ghost/DragMarks.h"
#include "ghost/GhostPuppet.h"
#include "ghost/RunCapture.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"
#include "ui/LostUI.h"
#include "ui/SettingUI.h"

namespace Engine {
class InputScript;
}
namespace OrvekGames::GamePlay {
class GamePlayManager;
}

namespace OrvekGames::Ghost {

/// The ghosts of the room being played, beside the game flow. At the room's load it replays, in a
/// runtime of its own, either the room's shipped line (when "Show me" was asked for) or the player's
/// saved best run (when the switch allows), and from PLAY the ghost follows the room's clock beside
/// the player; the shipped line also shows where its finger went. It keeps the player's touches from
/// PLAY, and a win with more stars or a shorter time than the saved best run (one that still wins
/// when replayed) replaces it. The second loss in a row of a room offers "Show me" on the defeat
/// screen. None of it reaches the room's simulation: the ghost is drawn, nothing more.
class GhostDirector : public Engine::Component {
public:
    static constexpr int32_t kLossesBeforeShowMe = 2;
    static constexpr float kLineLingers = 1.5f;  // seconds the shown line stays at the friend
    static constexpr const char* kSolutionFolder = "Solutions/Room_";

    enum class Kind { None,
                      Line,
                      BestRun };

    // Set in the editor.
    Engine::Ref<ManagersContainer> container;
    Engine::Ref<UI::SettingUI> settingUI;  // optional: the best-run switch
    Engine::Ref<UI::LostUI> lostUI;        // optional: where "Show me" is offered
    Engine::Ref<DragMarks> dragMarks;      // optional: the shown line's finger

    /// Which ghost this room has (None until the load has prepared one).
    Kind GhostKind() const { return kind; }
    /// The ghost on screen, or null.
    const GhostPuppet* Ghost() const { return puppet.get(); }
    /// The record as loaded at the start (defaults before).
    const Data::GhostData& GetGhostData() const { return *ghostData; }
    /// Switches best-run ghosts and saves the switch.
    void SetBestRunGhost(bool isOn);

    /// The room's shipped line as an input script; false with the reason when it has none.
    static bool LoadLine(Engine::Runtime& runtime, int32_t room, Engine::InputScript& line, std::string& error);

    static void DescribeFields(Engine::TypeBuilder<GhostDirector>& t);

protected:
    void OnStart() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

private:
    void Prepare(int32_t room);
    void PrepareLine(int32_t room);
    void PrepareBestRun(int32_t room);
    bool ReplayAsGhost(Kind shown, const Engine::InputScript& script, int32_t skinNumber, bool aimGuide, const char* name);
    void OnPlay();
    void OnWon();
    void OnLost();
    void KeepIfBest(int32_t room);
    void UpdateVisibility();
    void FollowWithTheCamera();

    int32_t RoomNumber() const;
    int32_t SkinNumber() const;
    bool AimGuideOn() const;

    std::shared_ptr<Data::GhostData> ghostData = std::make_shared<Data::GhostData>();
    Engine::Ref<GamePlay::GamePlayManager> referee;
    std::unique_ptr<GhostPuppet> puppet;
    Kind kind = Kind::None;
    bool playing = false;
    bool seen = false;     // the ghost has been on screen (said once in the log)
    bool arrived = false;  // the ghost has reached the end of its path (said when the room goes)
    bool watching = true;  // the camera follows the shown line until the player's first touch
    RunCapture capture;
    std::vector<Engine::ScopedConnection> connections;
};

}  // namespace OrvekGames::Ghost
