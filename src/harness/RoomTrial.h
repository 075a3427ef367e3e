#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/GameConfig.h"
#include "core/RoomSession.h"
#include "data/PlayerData.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Asset.h"
#include "platform/tasks/Signal.h"

namespace Engine {
class InputScript;
class Runtime;
class SceneNode;
}  // namespace Engine
namespace OrvekGames::Data {
class IDataManager;
class LevelData;
}  // namespace OrvekGames::Data
namespace OrvekGames::Player {
class PlayerManager;
}

namespace OrvekGames::GamePlay {

class GamePlayManager;
class LevelManager;

/// What an attempt came to (or has come to so far): the session's result and the frames it took.
struct RoomTrialResult {
    RoomOutcome outcome = RoomOutcome::Running;
    int32_t stars = 0;  // stars picked up before the room ended (the ones the save keeps)
    int32_t maxStars = 0;
    float timer = 0.0f;         // seconds since the room's game started (frozen at its end)
    int32_t gameTime = 0;       // the timer's whole seconds
    float health = 0.0f;        // the character's health now
    int32_t killedEnemies = 0;  // enemies destroyed before the room ended (the ones that pay)
    int32_t coins = 0;          // what the win paid
    int64_t frames = 0;         // frames run
    int64_t endFrame = -1;      // the frame the room was won or lost on

    static const char* OutcomeName(RoomOutcome outcome) { return RoomResult::OutcomeName(outcome); }
};

/// One room played headless without the screens, saves or sounds, through the same RoomSession as
/// the game scene: the character and the referee are built as the game scene has them (the character
/// first, at the origin), then the session loads the room and its backdrop and judges it. Room
/// designers' tools and the room tests use it to replay input scripts and search for solutions.
///
/// Control starts the way the start screen starts it: on the frame of the script's first pointer
/// release (the tap on the start button), or at `controlFrame` when the script has none.
class RoomTrial {
public:
    ~RoomTrial();
    RoomTrial(const RoomTrial&) = delete;
    RoomTrial& operator=(const RoomTrial&) = delete;

    /// Builds room `roomPath` ("Levels/Room_01") with the character, wearing skin `skinNumber` (its look
    /// and its health), into the runtime's empty scene; null with the reason when either template is
    /// missing or broken.
    static std::unique_ptr<RoomTrial> Open(Engine::Runtime& runtime, const std::string& roomPath, std::string& error,
                                           int32_t skinNumber = 0);

    /// Gives the character to the player now (the start button's work); later calls do nothing.
    void StartControl();

    /// Runs one frame of `frameTime` seconds.
    void Frame(double frameTime);
    /// Plays `script` from frame 0, starting control as described above, until `maxFrames` have
    /// run, `afterEndFrames` frames after the room ended, or `keepGoing` (asked after every frame)
    /// says no.
    RoomTrialResult Play(const Engine::InputScript& script, int64_t maxFrames, int64_t afterEndFrames,
                         const std::function<bool(const RoomTrial&)>& keepGoing = {});

    /// The attempt as it stands.
    RoomTrialResult Result() const;
    Player::PlayerManager& GetPlayer() const;
    LevelManager& GetRoom() const;
    /// The character's main body (where the swing has taken it).
    Engine::SceneNode* GetBody() const;
    Engine::Runtime& GetRuntime() const { return runtime; }

    /// The frame of the first pointer release in `script`, or -1.
    static int64_t FirstRelease(const Engine::InputScript& script);

private:
    explicit RoomTrial(Engine::Runtime& runtime);
    bool Build(const std::string& roomPath, int32_t skinNumber, std::string& error);

    Engine::Runtime& runtime;
    Data::PlayerData profile;
    GameConfig defaults;  // rewards when the configuration does not load
    Engine::Asset<GameConfig> config;
    Engine::Ref<GamePlayManager> referee;
    Engine::Ref<Player::PlayerManager> player;
    Engine::Ref<Engine::SceneNode> body;
    Engine::Ref<Data::IDataManager> dataManager;
    std::unique_ptr<RoomSession> session;
    Engine::ScopedConnection ended;
    int64_t frames = 0;
    int64_t endFrame = -1;
    bool controlStarted = false;
};

}  // namespace OrvekGames::GamePlay
