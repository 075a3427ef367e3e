#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/tasks/Signal.h"

namespace Engine {
class Scene;
class Resources;
}  // namespace Engine
namespace OrvekGames {
class GamePlayConfig;
}
namespace OrvekGames::Data {
class IDataManager;
class LevelData;
class PlayerData;
}  // namespace OrvekGames::Data

namespace OrvekGames::GamePlay {

class GamePlayManager;
class LevelManager;

/// Where an attempt at a room stands.
enum class RoomOutcome { Running,
                         Won,
                         Lost };

/// What a room came to: worked out once, when the first of the win and the loss was drained (and as
/// it stands until then).
struct RoomResult {
    RoomOutcome outcome = RoomOutcome::Running;
    int32_t stars = 0;  // stars taken before the end (the ones the save keeps)
    int32_t maxStars = 0;
    float timer = 0.0f;         // seconds since PLAY (frozen at the end)
    int32_t gameTime = 0;       // the timer's whole seconds
    int32_t killedEnemies = 0;  // enemies destroyed before the end (the ones that pay)
    int32_t coins = 0;          // what a win pays: the pass, the kills and the time bonus

    static const char* OutcomeName(RoomOutcome outcome);
};

/// One room played: the game scene and the tools both go through it. It loads the room's template
/// with its backdrop, gives the room its level record, starts the room's game under the referee
/// with the character, and when the referee's drained outcomes end the room it stops the referee
/// and works out the result (coins, stars, time, kills) once, then raises OnEnded. Saving and the
/// screens are the game flow's, in its handler of OnEnded.
class RoomSession {
public:
    static constexpr const char* kCharacterPath = "Characters/Player";
    static constexpr const char* kConfigPath = "Configs/GameConfig";
    static constexpr const char* kBackgroundPath = "Backs/Background_1";

    /// The room number written with at least two digits: 7 -> "07", 123 -> "123".
    static std::string RoomNumberText(int32_t number);
    /// Resource path of a room's template: "Levels/Room_07".
    static std::string RoomPath(int32_t number);
    /// Coins for the time a won room took: 1000 / gameTime truncated; a room won within its first
    /// second counts as taking one second.
    static int32_t TimeBonus(int32_t gameTime);

    /// A session refereed by `referee`, paying by `rewards` (both must outlive it).
    RoomSession(Engine::Scene& scene, GamePlayManager& referee, const GamePlayConfig& rewards);
    ~RoomSession();
    RoomSession(const RoomSession&) = delete;
    RoomSession& operator=(const RoomSession&) = delete;

    /// Loads the room template at `roomPath` with the backdrop under it, counts its active stars into
    /// `record`, gives the room the record and starts its game under the referee for `profile`. A room
    /// loaded before by this session goes first. False with the reason when the template is missing,
    /// broken or has no LevelManager on its root.
    bool Load(const std::string& roomPath, const std::shared_ptr<Data::LevelData>& record, Data::PlayerData& profile,
              Data::IDataManager& dataManager, std::string& error);

    /// The room's root (null before a load, or once it is gone).
    LevelManager* Room() const { return room.Get(); }
    GamePlayManager& Referee() const { return referee; }
    /// The result as it stands; fixed from the end of the room on.
    RoomResult Result() const;
    /// Raised once per room, right after the result was worked out.
    Engine::Signal<const RoomResult&>& OnEnded() { return onEnded; }

private:
    void LoadBackdrop(LevelManager& root);
    void End(RoomOutcome outcome);

    Engine::Scene& scene;
    GamePlayManager& referee;
    const GamePlayConfig& rewards;
    Engine::Ref<LevelManager> room;
    RoomResult ended;  // valid once ended.outcome is not Running
    int32_t maxStars = 0;
    Engine::Signal<const RoomResult&> onEnded;
    std::vector<Engine::ScopedConnection> connections;
};

}  // namespace OrvekGames::GamePlay
