/*
 * Sets up one room with a character and a referee in a runtime's scene, then steps it frame by
 * frame from an input script. Open is the only way to get a trial and hands it out only after
 * Build succeeds, so the other methods can count on a session. Play starts control, feeds input
 * and calls Frame, whose counter also dates the end of the room through the session's ended
 * signal. Result can be read at any point between frames.
 */
#include "harness/RoomTrial.h"

#include "config/StoreConfig.h"
#include "core/GamePlayManager.h"
#include "data/GloobDataManager.h"
#include "data/LevelData.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/InputScript.h"
#include "platform/reflect/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "player/PlayerManager.h"

namespace OrvekGames::GamePlay {

namespace {
constexpr float kHealthWithoutConfig = 3.0f;
}

RoomTrial::RoomTrial(Engine::Runtime& rt) : runtime(rt) {}

RoomTrial::~RoomTrial() = default;

std::unique_ptr<RoomTrial> RoomTrial::Open(Engine::Runtime& runtime, const std::string& roomPath, std::string& error,
                                           int32_t skinNumber) {
    // The constructor is private and out of reach of std::make_unique, hence the plain new.
    std::unique_ptr<RoomTrial> trial(new RoomTrial(runtime));
    if (!trial->Build(roomPath, skinNumber, error)) return nullptr;
    return trial;
}

bool RoomTrial::Build(const std::string& roomPath, int32_t skinNumber, std::string& error) {
    Engine::Resources& resources = runtime.GetResources();
    Engine::Scene& scene = runtime.GetScene();
    const auto characterSource = resources.Load<Engine::Template>(RoomSession::kCharacterPath, &error);
    if (!characterSource) return false;

    // The game scene's order: the character, the managers, then the room and its background.
    Engine::SceneNode& character = scene.Instantiate(*characterSource);
    player = character.GetComponent<Player::PlayerManager>();
    body = character.Find("Rig/Body");
    if (!player || !body) {
        error = std::string(RoomSession::kCharacterPath) + ": the root has no PlayerManager or no Rig/Body";
        return false;
    }
    Engine::SceneNode& managers = scene.CreateNode("Managers");
    managers.SetActive(false);  // the referee subscribes to the character on creation
    dataManager = managers.AddComponent<Data::GloobDataManager>();
    GamePlayManager& judge = managers.AddComponent<GamePlayManager>();
    judge.playerManager = *player;
    referee = judge;
    // Waking the node only now means playerManager is already set when the referee subscribes.
    managers.SetActive(true);

    // A missing configuration is not a failure: its message stays out of the caller's error, and
    // the default rules are used.
    std::string configError;
    config = resources.Load<GameConfig>(RoomSession::kConfigPath, &configError);
    const GameConfig& rules = config ? *config : defaults;
    const auto& skins = rules.GetStoreConfig().GetShopSkins();
    // A skin the store does not list wears the first one.
    const bool known = skinNumber >= 0 && static_cast<size_t>(skinNumber) < skins.size();
    // With five skins listed, number 7 or -1 becomes 0. An empty list also gives 0, and the next
    // line then avoids indexing it.
    profile.skinNumber = known ? skinNumber : 0;
    profile.healt = skins.empty() ? kHealthWithoutConfig : static_cast<float>(skins[static_cast<size_t>(profile.skinNumber)].health);

    session = std::make_unique<RoomSession>(scene, judge, rules.GetGamePlayConfig());
    // Connected before Load so that no end can be missed. The connection is declared after the
    // session in the class, so it is released first.
    ended = session->OnEnded().SubscribeScoped([this](const RoomResult&) { endFrame = frames; });
    return session->Load(roomPath, std::make_shared<Data::LevelData>(), profile, *dataManager, error);
}

void RoomTrial::StartControl() {
    if (controlStarted) return;
    controlStarted = true;
    if (GamePlayManager* judge = referee.Get()) judge->StartControll();
}

void RoomTrial::Frame(double frameTime) {
    runtime.Frame(frameTime);
    // Counting after the runtime has run means that during a frame the counter holds that frame's
    // index, which is what endFrame stores.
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
    // The limit is on the trial's total, so frames run before this call count too.
    while (frames < maxFrames) {
        // Control starts before the release itself is queued. When the script has no release,
        // controlFrame is -1 and this never matches, leaving the start to a caller of
        // StartControl.
        if (frames == controlFrame) StartControl();
        // Input has to be queued before the frame runs for that frame to read it.
        replayer.QueueFrame(runtime.GetInput());
        Frame(script.frameTime);
        // If the room ended in frame 99, frames is now 100, so an afterEndFrames of 1 stops here
        // at once, before keepGoing is asked.
        if (endFrame >= 0 && frames - endFrame >= afterEndFrames) break;
        if (keepGoing && !keepGoing(*this)) break;
    }
    return Result();
}

RoomTrialResult RoomTrial::Result() const {
    const RoomResult room = session->Result();
    RoomTrialResult result;
    result.outcome = room.outcome;
    result.stars = room.stars;
    result.maxStars = room.maxStars;
    result.timer = room.timer;
    result.gameTime = room.gameTime;
    result.killedEnemies = room.killedEnemies;
    result.coins = room.coins;
    result.frames = frames;
    result.endFrame = endFrame;
    // Health is read from the living character; if it has gone, the result keeps 0.
    if (const Player::PlayerManager* character = player.Get()) result.health = character->GetHealth();
    return result;
}

// This and GetRoom dereference, so the character and the room must still exist; GetBody can return
// null instead.
Player::PlayerManager& RoomTrial::GetPlayer() const { return *player; }
LevelManager& RoomTrial::GetRoom() const { return *session->Room(); }
Engine::SceneNode* RoomTrial::GetBody() const { return body.Get(); }

}  // namespace OrvekGames::GamePlay
