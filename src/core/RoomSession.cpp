/*
 * Builds a room from its template and turns the referee's signals into one result. Load removes
 * the old room, adds the backdrop, counts the stars and starts the referee. While the room runs,
 * Result() reads the referee's live result and clock. End() stops the referee, works out the coins
 * of a win and keeps a snapshot, which Result() returns until the next room is loaded. The level
 * result belongs to the referee and may still gain stars and kills after that.
 */
#include "core/RoomSession.h"

#include <algorithm>
#include <cstdio>

#include "config/GamePlayConfig.h"
#include "core/GamePlayManager.h"
#include "data/LevelData.h"
#include "gameplay/LevelManager.h"
#include "gameplay/StarManager.h"
#include "platform/device/Log.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace OrvekGames::GamePlay {

namespace {
constexpr float kTimeBonusPool = 1000.0f;
constexpr const char* kRoomPathPrefix = "Levels/Room_";
}  // namespace

const char* RoomResult::OutcomeName(RoomOutcome outcome) {
    switch (outcome) {
        case RoomOutcome::Won: return "won";
        case RoomOutcome::Lost: return "lost";
        case RoomOutcome::Running: break;
    }
    return "running";
}

// Pads to at least two digits and never cuts: 7 gives "07", 12 gives "12" and 123 gives "123".
std::string RoomSession::RoomNumberText(int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(number));
    return text;
}

std::string RoomSession::RoomPath(int32_t number) { return kRoomPathPrefix + RoomNumberText(number); }

// The pool divided by the whole seconds, rounded down: 7 seconds give 142, 30 give 33, and
// anything over 1000 gives 0.
int32_t RoomSession::TimeBonus(int32_t gameTime) {
    // A room won within its first second would divide by zero: it counts as a one-second room.
    const int32_t seconds = std::max<int32_t>(gameTime, 1);
    return static_cast<int32_t>(kTimeBonusPool / static_cast<float>(seconds));
}

RoomSession::RoomSession(Engine::Scene& s, GamePlayManager& judge, const GamePlayConfig& pay)
    : scene(s), referee(judge), rewards(pay) {
    // Subscribed before the game flow, so its handlers find the result worked out.
    connections.push_back(referee.OnLevelPassed().SubscribeScoped([this](LevelManager&) { End(RoomOutcome::Won); }));
    connections.push_back(
        referee.OnPlayerLose().SubscribeScoped([this](Player::PlayerManager&) { End(RoomOutcome::Lost); }));
    connections.push_back(referee.OnEnemyDestroyed().SubscribeScoped([this](EnemyManager&) {
        // Every kill is counted, also after the end; only those before it paid.
        LevelResult& result = *referee.GetLevelResult();
        result.killedEnemies += 1;
        Engine::Log::Infof("OnEnemyDestroyed %d", static_cast<int>(result.killedEnemies));
    }));
}

RoomSession::~RoomSession() = default;

bool RoomSession::Load(const std::string& roomPath, const std::shared_ptr<Data::LevelData>& record,
                       Data::PlayerData& profile, Data::IDataManager& dataManager, std::string& error) {
    Engine::Resources& resources = *scene.Services().resources;
    // The old room goes before the new one is looked up, so a load that fails does not leave it in
    // place.
    if (LevelManager* previous = room.Get()) {
        scene.Destroy(previous->Node());
        resources.UnloadUnused();
    }
    const Engine::Asset<Engine::Template> source = resources.Load<Engine::Template>(roomPath, &error);
    if (!source) return false;
    Engine::SceneNode& root = scene.Instantiate(*source);
    LevelManager* loaded = root.GetComponent<LevelManager>();
    if (!loaded) {
        error = roomPath + ": the root has no LevelManager";
        return false;
    }
    room = loaded;
    LoadBackdrop(*loaded);
    // Counted over the whole scene once the backdrop is in, and before play can take a star away.
    maxStars = static_cast<int32_t>(scene.FindComponentsOfType<StarManager>().size());
    record->maxStars = maxStars;
    loaded->SetLevelData(record);

    // Drops the last room's snapshot, which Result() would otherwise go on returning.
    ended = RoomResult();
    referee.Init(*loaded, profile);
    // Needs the room already built: it makes the fresh level result and collects the enemies to
    // watch from the room's nodes.
    referee.StartGame(profile, dataManager, *loaded);
    return true;
}

void RoomSession::LoadBackdrop(LevelManager& root) {
    Engine::Resources& resources = *scene.Services().resources;
    // A backdrop is optional: without its file the room loads silently, and one that fails to load
    // is only logged.
    if (!resources.Exists(kBackgroundPath, ".json")) return;
    std::string error;
    if (const Engine::Asset<Engine::Template> back = resources.Load<Engine::Template>(kBackgroundPath, &error)) {
        // Placed under the room's root, so it is destroyed together with the room.
        scene.Instantiate(*back, &root.Node());
    } else {
        Engine::Log::Error("the backdrop " + std::string(kBackgroundPath) + " cannot load: " + error);
    }
}

void RoomSession::End(RoomOutcome outcome) {
    // The referee raises one of the two per room; the result is worked out here and only here.
    LevelResult& result = *referee.GetLevelResult();
    result.win = outcome == RoomOutcome::Won;
    if (result.win) result.rescued = 1;
    // Must come before the coins: it fixes gameTime, which the time bonus reads, and bars a later
    // win or loss.
    referee.StopGame();
    if (result.win) {
        using Engine::Mathf::SaturatingAdd;
        // With 50 for the pass, 3 kills at 10 and 20 seconds, this gives 50 + 30 + 50 = 130.
        // Saturating steps hold a huge sum at the limit instead of overflowing.
        result.coins = SaturatingAdd(
            SaturatingAdd(rewards.GetCoinsForLevelPass(),
                          Engine::Mathf::SaturatingMultiply(result.killedEnemies, rewards.GetCoinsForEnemy())),
            TimeBonus(result.gameTime));
    }
    // The outcome is still Running here, so Result() builds from the live values; setting it on
    // the next line freezes the snapshot.
    ended = Result();
    ended.outcome = outcome;
    onEnded.Raise(ended);
}

RoomResult RoomSession::Result() const {
    if (ended.outcome != RoomOutcome::Running) return ended;
    RoomResult now;
    now.maxStars = maxStars;
    now.timer = referee.GetTimer();
    if (const auto& result = referee.GetLevelResult()) {
        now.stars = result->stars;
        now.killedEnemies = result->killedEnemies;
        now.coins = result->coins;
        // Before the end the seconds come from the running clock, cut to whole ones: 12.9 reads as
        // 12.
        now.gameTime = referee.IsGameEnded() ? result->gameTime : static_cast<int32_t>(now.timer);
    }
    return now;
}

}  // namespace OrvekGames::GamePlay
