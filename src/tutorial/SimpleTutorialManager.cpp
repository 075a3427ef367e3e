/*
 * Registers the game's tutorial manager with the fields of its base, and removes the tutorial from
 * the scene on Hide.
 */
#include "tutorial/SimpleTutorialManager.h"

#include "config/GameConfig.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace OrvekGames::Tutorial {

void SimpleTutorialManager::DescribeFields(Engine::TypeBuilder<SimpleTutorialManager>& t) {
    t.Inherit<ITutorialManager<GameConfig, IManagersContainer<GameConfig>>>();
}

void SimpleTutorialManager::Hide() {
    if (Engine::SceneNode* visuals = back.Get()) GetScene().Destroy(*visuals);
    // The manager's node may already be gone, for instance after an earlier Hide.
    if (Node().IsAlive()) GetScene().Destroy(Node());
}

JELLY_COMPONENT(SimpleTutorialManager, "SimpleTutorialManager");

}  // namespace OrvekGames::Tutorial
