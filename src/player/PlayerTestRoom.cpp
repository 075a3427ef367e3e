/*
 * Builds a playable room from a room file and the character template, returning null when a
 * required step fails. Both templates are read before the scene is touched, so those failures
 * leave nothing to undo; later ones destroy what was instantiated. The character then goes through
 * Init, StartGame and StartControll in that order, with a profile made here.
 */
#include "player/PlayerTestRoom.h"

#include "core/LevelManager.h"
#include "platform/core/Runtime.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "player/PlayerManager.h"

namespace OrvekGames::Player {

void PlayerTestRoom::DescribeFields(Engine::TypeBuilder<PlayerTestRoom>& /*t*/) {}

PlayerTestRoom* PlayerTestRoom::Open(Engine::Runtime& runtime, const std::string& roomFilePath, std::string& error,
                                     int32_t skinNumber) {
    Engine::Resources& resources = runtime.GetResources();
    std::string text;
    if (!Engine::ReadTextFile(roomFilePath, text)) {
        error = roomFilePath + ": cannot be read";
        return nullptr;
    }
    const auto roomTemplate = Engine::Template::Parse(resources, roomFilePath, text, error);
    if (!roomTemplate) return nullptr;
    const auto characterTemplate = Engine::Template::Load(resources, kCharacterPath, error);
    if (!characterTemplate) return nullptr;

    Engine::Scene& scene = runtime.GetScene();
    Engine::SceneNode& roomRoot = scene.Instantiate(*roomTemplate);
    auto* level = roomRoot.GetComponent<GamePlay::LevelManager>();
    if (!level) {
        error = roomFilePath + ": the root has no LevelManager";
        // The character isn't in the scene yet, so the room is all there is to remove.
        scene.Destroy(roomRoot);
        return nullptr;
    }
    Engine::SceneNode& character = scene.Instantiate(*characterTemplate);
    auto* manager = character.GetComponent<PlayerManager>();
    Engine::SceneNode* rig = character.Find("Rig");
    if (!manager || !rig) {
        error = std::string(kCharacterPath) + ": the root has no PlayerManager or no Rig";
        scene.Destroy(roomRoot);
        scene.Destroy(character);
        return nullptr;
    }
    // Only the rig moves: the character's root stays at the origin, where the arms' curve points
    // read their local positions as world positions.
    if (Engine::SceneNode* start = roomRoot.Find("PlayerStart")) rig->SetPosition(start->Position());

    PlayerTestRoom& self = scene.CreateNode("TestRoom").AddComponent<PlayerTestRoom>();
    self.player = manager;
    self.room = level;
    // The results of these two lookups aren't checked, so a room without a Goal still opens.
    self.body = character.Find("Rig/Body");
    self.goal = roomRoot.Find("Goal");
    // The manager keeps the profile's address, so the profile lives in this component and not in a
    // local that would end with Open. Its health and skin number are set first because the calls
    // below read them.
    self.profile.healt = kHealth;
    self.profile.skinNumber = skinNumber;
    manager->Init(*level, self.profile);
    manager->StartGame(self.profile);
    manager->StartControll();
    return &self;
}

JELLY_COMPONENT(PlayerTestRoom, "PlayerTestRoom");

}  // namespace OrvekGames::Player
