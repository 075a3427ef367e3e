/*
 * Runs the defeat screen: Open stores the callback and shows the node; the button, subscribed once
 * in OnCreate, calls it and then hides the node.
 */
#include "ui/LostUI.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(LostUI, "LostUI");

void LostUI::DescribeFields(Engine::TypeBuilder<LostUI>& t) {
    t.Field("checkpointBtn", &LostUI::checkpointBtn).Field("revivetBtn", &LostUI::revivetBtn);
}

void LostUI::OnCreate() {
    if (checkpointBtn) {
        checkpointBtn->OnClick().Subscribe([this] {
            if (onNextLevel) onNextLevel();
            Close();
        });
    }
}

void LostUI::Open(std::function<void()> onNext) {
    // Replaces the callback of any earlier Open.
    onNextLevel = std::move(onNext);
    Node().SetActive(true);
}

void LostUI::Close() { Node().SetActive(false); }

}  // namespace OrvekGames::UI
