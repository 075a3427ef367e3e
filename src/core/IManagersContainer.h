#pragma once

#include "ads/IAdsManager.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "tutorial/ITutorialManager.h"

namespace OrvekGames {

/// Holds the references to the managers that the generic parts of the game (ads, tutorial) reach.
/// It owns nothing and has no behaviour.
template <class Config>
class IManagersContainer : public Engine::Component {
public:
    using TutorialManager = Tutorial::ITutorialManager<Config, IManagersContainer<Config>>;

    Engine::Ref<Ads::IAdsManager> adsManager;      // set in the editor
    Engine::Ref<TutorialManager> tutorialManager;  // set in the editor

    Ads::IAdsManager* GetAdsManager() const { return adsManager.Get(); }
    TutorialManager* GetTutorialManager() const { return tutorialManager.Get(); }

    static void DescribeFields(Engine::TypeBuilder<IManagersContainer>& t) {
        t.Field("adsManager", &IManagersContainer::adsManager)
            .Field("tutorialManager", &IManagersContainer::tutorialManager);
    }

protected:
    IManagersContainer() = default;
};

}  // namespace OrvekGames
