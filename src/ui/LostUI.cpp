/*
 * Runs the defeat screen: Open stores the callback and shows the node, and either working button
 * ends in LeadOn, which calls it and hides the screen.
 */
#include "ui/LostUI.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(LostUI, "LostUI");

void LostUI::DescribeFields(Engine::TypeBuilder<LostUI>& t) {
    t.Field("checkpointBtn", &LostUI::checkpointBtn)
        .Field("revivetBtn", &LostUI::revivetBtn)
        .Field("showMeBtn", &LostUI::showMeBtn);
}

void LostUI::OnCreate() {
    if (checkpointBtn) checkpointBtn->OnClick().Subscribe([this] { LeadOn(); });
    if (showMeBtn) {
        showMeBtn->OnClick().Subscribe([this] {
            // Raised before LeadOn so listeners know of the request by the time onNextLevel runs.
            OnShowMe.Raise();
            LeadOn();
        });
    }
    // A screen first shown by Open is created then: an offer made before stands.
    OfferShowMe(showMeOffered);
}

void LostUI::LeadOn() {
    if (onNextLevel) onNextLevel();
    Close();
}

void LostUI::OfferShowMe(bool offer) {
    // Remembered even without a button, since OnCreate applies it again.
    showMeOffered = offer;
    if (showMeBtn) showMeBtn->Node().SetActive(offer);
}

void LostUI::Open(std::function<void()> onNext) {
    onNextLevel = std::move(onNext);
    Node().SetActive(true);
}

void LostUI::Close() { Node().SetActive(false); }

}  // namespace OrvekGames::UI
