/*
 * Lists the container's manager references by name for the reflection system and marks the ones a
 * container must have.
 */
#include "core/ManagersContainer.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames {

void ManagersContainer::DescribeFields(Engine::TypeBuilder<ManagersContainer>& t) {
    // mainUI, storeManager and audioManager carry no Required, nor do the inherited adsManager and
    // tutorialManager, so code that reads these five must allow for null.
    t.Inherit<IManagersContainer<GameConfig>>()
        .Field("gamePlayManager", &ManagersContainer::gamePlayManager)
        .Required()
        .Field("dataManager", &ManagersContainer::dataManager)
        .Required()
        .Field("playerProfileManager", &ManagersContainer::playerProfileManager)
        .Required()
        .Field("mainUI", &ManagersContainer::mainUI)
        .Field("storeManager", &ManagersContainer::storeManager)
        .Field("settingsManager", &ManagersContainer::settingsManager)
        .Required()
        .Field("audioManager", &ManagersContainer::audioManager);
}

JELLY_COMPONENT(ManagersContainer, "ManagersContainer");

}  // namespace OrvekGames
