/*
 * Plays one room attempt without the surrounding game flow. Build puts the character, the managers
 * and the room into the scene, connects to the referee's signals and starts its game. Play or
 * single Frame calls then advance the runtime until a win or loss signal reaches End, which
 * freezes the stars, the timer and the frame number. Result combines those frozen values with live
 * ones. Handing over control is a separate step that takes effect once, so an attempt can run for
 * a while before the character obeys input.
 */
#include "harness/RoomTrial.h"

#include "config/GameConfig.h"
#include "config/StoreConfig.h"
#include "core/GamePlayManager.h"
#include "data/GloobDataManager.h"
#include "gameplay/EnemyManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/MineManager.h"
#include "gameplay/StarManager.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/InputScript.h"
#include "platform/reflect/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "player/PlayerManager.h"

namespace OrvekGames::GamePlay {

namespace {
// Applies when the config does not load and also when it loads with an empty skin list.
constexpr float kHealthWithoutConfig = 3.0f;
}

// Running shares the final return with any value outside the enum.
const char* RoomTrialResult::OutcomeName(RoomOutcome outcome) {
    switch (outcome) {
        case RoomOutcome::Won: return "won";
        case RoomOutcome::Lost: return "lost";
        case RoomOutcome::Running: break;
    }
    return "running";
}

RoomTrial::RoomTrial(Engine::Runtime& rt) : runtime(rt) {}

RoomTrial::~RoomTrial() = default;

std::unique_ptr<RoomTrial> RoomTrial::Open(Engine::Runtime& runtime, const std::string& roomPath, std::string& error) {
    // The constructor is private, so std::make_unique cannot reach it. The heap object also keeps
    // its address when the pointer is returned, which the signal handlers rely on because they
    // capture `this`.
    std::unique_ptr<RoomTrial> trial(new RoomTrial(runtime));
    if (!trial->Build(roomPath, error)) return nullptr;
    return trial;
}

bool RoomTrial::Build(const std::string& roomPath, std::string& error) {
    Engine::Resources& resources = runtime.GetResources();
    Engine::Scene& scene = runtime.GetScene();
    // Both templates are loaded before any node is created, so a missing one fails before the
    // scene is filled.
    const auto characterSource = resources.Load<Engine::Template>(kCharacterPath, &error);
    if (!characterSource) return false;
    const auto roomSource = resources.Load<Engine::Template>(roomPath, &error);
    if (!roomSource) return false;

    // As at every start of the game scene: mines held in an earlier attempt went with it.
    MineManager::CleareMinesEvent();
    // The game scene's order: the character, the managers, then the room and its background.
    Engine::SceneNode& character = scene.Instantiate(*characterSource);
    player = character.GetComponent<Player::PlayerManager>();
    body = character.Find("Rig/Body");
    if (!player || !body) {
        error = std::string(kCharacterPath) + ": the root has no PlayerManager or no Rig/Body";
        return false;
    }
    Engine::SceneNode& managers = scene.CreateNode("Managers");
    managers.SetActive(false);  // the referee subscribes to the character on creation
    dataManager = managers.AddComponent<Data::GloobDataManager>();
    GamePlayManager& judge = managers.AddComponent<GamePlayManager>();
    // Must be set while the node is still inactive, so the referee has its character when
    // SetActive(true) runs.
    judge.playerManager = *player;
    referee = judge;
    managers.SetActive(true);

    Engine::SceneNode& roomRoot = scene.Instantiate(*roomSource);
    room = roomRoot.GetComponent<LevelManager>();
    if (!room) {
        error = roomPath + ": the root has no LevelManager";
        return false;
    }
    // The background is optional: a failed load here, like one of the config below, does not fail
    // the build. Callers must judge success by the returned value, not by whether `error` is
    // empty.
    if (resources.Exists(kBackgroundPath, ".json")) {
        if (const auto back = resources.Load<Engine::Template>(kBackgroundPath, &error)) {
            scene.Instantiate(*back, &roomRoot);
        }
    }
    // Counted over the whole scene before play starts, so stars picked up later do not lower the
    // total.
    maxStars = static_cast<int32_t>(scene.FindComponentsOfType<StarManager>().size());

    float health = kHealthWithoutConfig;
    if (const auto config = resources.Load<GameConfig>(kConfigPath, &error)) {
        const auto& skins = config->GetStoreConfig().GetShopSkins();
        // Entry 0 matches the skinNumber of 0 set below.
        if (!skins.empty()) health = static_cast<float>(skins[0].health);
    }
    profile.healt = health;
    profile.skinNumber = 0;

    // Handlers are connected before Init and StartGame, so a signal raised during either is heard.
    // The trial owns the scoped connections, which end together with the `this` they capture.
    connections.push_back(judge.OnLevelPassed().SubscribeScoped([this](LevelManager&) { End(RoomOutcome::Won); }));
    // Only kills before the end pay coins; the tally counts those.
    connections.push_back(judge.OnEnemyDestroyed().SubscribeScoped([this](EnemyManager&) {
        if (outcome == RoomOutcome::Running) ++killedEnemies;
    }));
    connections.push_back(judge.OnPlayerLose().SubscribeScoped([this](Player::PlayerManager&) { End(RoomOutcome::Lost); }));
    judge.Init(*room, profile);
    judge.StartGame(profile, *dataManager, *room);
    return true;
}

void RoomTrial::End(RoomOutcome how) {
    // The game flow's part: it marks the result and stops the referee inside the signal.
    GamePlayManager* judge = referee.Get();
    // With the referee gone the outcome stays Running and endFrame stays -1.
    if (!judge) return;
    LevelResult& result = *judge->GetLevelResult();
    result.win = how == RoomOutcome::Won;
    if (result.win) result.rescued = 1;
    judge->StopGame();
    endTimer = judge->GetTimer();
    // The game saves the best stars at the win: one picked up on the way past the friend is not kept.
    endStars = result.stars;
    outcome = how;
    // A signal raised inside runtime.Frame arrives before the counter is raised, so this is a
    // zero-based index: an end during the eleventh frame stores 10.
    endFrame = frames;
}

void RoomTrial::StartControl() {
    if (controlStarted) return;
    controlStarted = true;
    if (GamePlayManager* judge = referee.Get()) judge->StartControll();
}

void RoomTrial::Frame(double frameTime) {
    runtime.Frame(frameTime);
    ++frames;
}

int64_t RoomTrial::FirstRelease(const Engine::InputScript& script) {
    for (const Engine::InputScriptEvent& event : script.events) {
        if (event.type == Engine::InputScriptEvent::Type::Up) return event.frame;
    }
    return -1;
}

RoomTrialResult RoomTrial::Play(const Engine::InputScript& script, int64_t maxFrames, int64_t afterEndFrames,
                                const std::function<bool(const RoomTrial&)>& keepGoing) {
    Engine::InputReplayer replayer(script);
    const int64_t controlFrame = FirstRelease(script);
    while (frames < maxFrames) {
        // `frames` counts over the trial's whole life, so script frames line up only when Play
        // starts on a fresh trial. Without a release controlFrame is -1, which never matches, and
        // control depends on a StartControl call by the caller.
        if (frames == controlFrame) StartControl();
        replayer.QueueFrame(runtime.GetInput());
        Frame(script.frameTime);
        // The ending frame itself counts as one. With endFrame 10 and afterEndFrames 5 the loop
        // stops at frames 15, four frames after the ending one; 0 and 1 both stop at once.
        if (endFrame >= 0 && frames - endFrame >= afterEndFrames) break;
        if (keepGoing && !keepGoing(*this)) break;
    }
    return Result();
}

RoomTrialResult RoomTrial::Result() const {
    RoomTrialResult result;
    result.outcome = outcome;
    result.maxStars = maxStars;
    result.frames = frames;
    result.killedEnemies = killedEnemies;
    result.endFrame = endFrame;
    if (const GamePlayManager* judge = referee.Get()) {
        // After the end the copies taken in End are used, so frames run afterwards change neither
        // stars nor timer. Health below is read live even then.
        result.stars = endFrame >= 0 ? endStars : judge->GetLevelResult()->stars;
        result.timer = endFrame >= 0 ? endTimer : judge->GetTimer();
    }
    if (const Player::PlayerManager* character = player.Get()) result.health = character->GetHealth();
    return result;
}

// This and GetRoom dereference their refs, so the character and the room must still exist; GetBody
// hands out a pointer that can be tested.
Player::PlayerManager& RoomTrial::GetPlayer() const { return *player; }
LevelManager& RoomTrial::GetRoom() const { return *room; }
Engine::SceneNode* RoomTrial::GetBody() const { return body.Get(); }

}  // namespace OrvekGames::GamePlay
