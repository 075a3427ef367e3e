/*
 * Puts a playable character into a single room, by two ways that meet in Build. Open reads the
 * room from a file path and builds at once, returning null and an error text on failure. OnStart
 * builds from the authored templates instead and logs a failure. Build creates both node trees,
 * places the rig, then initialises and starts the character.
 */
#include "harness/PlayerTestRoom.h"

#include "gameplay/LevelManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "player/PlayerManager.h"

namespace OrvekGames::Player {

void PlayerTestRoom::DescribeFields(Engine::TypeBuilder<PlayerTestRoom>& t) {
    t.Field("roomTemplate", &PlayerTestRoom::roomTemplate)
        .Field("characterTemplate", &PlayerTestRoom::characterTemplate)
        .Field("skinNumber", &PlayerTestRoom::skinNumber);
}

PlayerTestRoom* PlayerTestRoom::Open(Engine::Runtime& runtime, const std::string& roomFilePath, std::string& error,
                                     int32_t skinNumber) {
    Engine::Resources& resources = runtime.GetResources();
    std::string text;
    if (!Engine::ReadTextFile(roomFilePath, text)) {
        error = roomFilePath + ": cannot be read";
        return nullptr;
    }
    const auto roomSource = Engine::Template::Parse(resources, roomFilePath, text, error);
    if (!roomSource) return nullptr;
    const auto characterSource = Engine::Template::Load(resources, kCharacterPath, error);
    if (!characterSource) return nullptr;

    // Both templates are ready before the scene is touched, so a bad file leaves no node behind.
    Engine::SceneNode& node = runtime.GetScene().CreateNode("TestRoom");
    PlayerTestRoom& self = node.AddComponent<PlayerTestRoom>();
    // Build copies this number into the profile, so it has to be set first.
    self.skinNumber = skinNumber;
    // A failed Build has already destroyed the trees it made, which leaves only the host node to
    // remove.
    if (!self.Build(*roomSource, *characterSource, error)) {
        runtime.GetScene().Destroy(node);
        return nullptr;
    }
    return &self;
}

void PlayerTestRoom::OnStart() {
    // After Open, `player` is set and `roomTemplate` was never assigned, so a later start does not
    // build a second room.
    if (player || !roomTemplate) return;
    std::string error;
    Engine::Asset<Engine::Template> character = characterTemplate;
    if (!character) character = GetRuntime().GetResources().Load<Engine::Template>(kCharacterPath, &error);
    if (!character || !Build(*roomTemplate, *character, error)) {
        Engine::Log::Error("test room: " + error);
    }
}

bool PlayerTestRoom::Build(const Engine::Template& roomSource, const Engine::Template& characterSource,
                           std::string& error) {
    Engine::Scene& scene = GetScene();
    Engine::SceneNode& roomRoot = scene.Instantiate(roomSource);
    auto* level = roomRoot.GetComponent<GamePlay::LevelManager>();
    if (!level) {
        error = roomSource.Path() + ": the root has no LevelManager";
        scene.Destroy(roomRoot);
        return false;
    }
    Engine::SceneNode& character = scene.Instantiate(characterSource);
    auto* manager = character.GetComponent<PlayerManager>();
    Engine::SceneNode* rig = character.Find("Rig");
    if (!manager || !rig) {
        error = characterSource.Path() + ": the root has no PlayerManager or no Rig";
        scene.Destroy(roomRoot);
        scene.Destroy(character);
        return false;
    }
    // Only the rig moves: the character's root stays at the origin, where the arms' curve points
    // read their local positions as world positions.
    if (Engine::SceneNode* start = roomRoot.Find("PlayerStart")) rig->SetPosition(start->Position());

    // Members are set only once both roots have passed their checks, so a failed Build leaves
    // `player` as it was.
    player = manager;
    room = level;
    // A missing Body or Goal does not fail the build, so `body` and `goal` may be null.
    body = character.Find("Rig/Body");
    goal = roomRoot.Find("Goal");
    profile.healt = kHealth;
    profile.skinNumber = skinNumber;
    manager->Init(*level, profile);
    manager->StartGame(profile);
    manager->StartControll();
    return true;
}

JELLY_COMPONENT(PlayerTestRoom, "PlayerTestRoom");

}  // namespace OrvekGames::Player
