/*
 * Describes the container's manager references to the type registry, so that they can be set in
 * the editor.
 */
#include "core/ManagersContainer.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames {

void ManagersContainer::DescribeFields(Engine::TypeBuilder<ManagersContainer>& t) {
    // Brings in adsManager and tutorialManager, which the base describes; the chain below names
    // just the seven references this class adds.
    t.Inherit<IManagersContainer<GameConfig>>()
        .Field("gamePlayManager", &ManagersContainer::gamePlayManager)
        .Field("dataManager", &ManagersContainer::dataManager)
        .Field("playerProfileManager", &ManagersContainer::playerProfileManager)
        .Field("mainUI", &ManagersContainer::mainUI)
        .Field("storeManager", &ManagersContainer::storeManager)
        .Field("settingsManager", &ManagersContainer::settingsManager)
        .Field("audioManager", &ManagersContainer::audioManager);
}

JELLY_COMPONENT(ManagersContainer, "ManagersContainer");

}  // namespace OrvekGames
