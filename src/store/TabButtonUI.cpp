/*
 * Passes the engine button's clicks on through the tab's own OnClick signal and shows the inactive
 * picture exactly while the tab is not selected; either reference may be unset.
 */
#include "store/TabButtonUI.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::Store {

JELLY_COMPONENT(TabButtonUI, "TabButtonUI");

void TabButtonUI::DescribeFields(Engine::TypeBuilder<TabButtonUI>& t) {
    t.Field("button", &TabButtonUI::button).Field("noActiveImage", &TabButtonUI::noActiveImage);
}

void TabButtonUI::OnCreate() {
    if (button) button->OnClick().Subscribe([this] { OnClick.Raise(); });
}

void TabButtonUI::SelectTab(bool selected) {
    if (noActiveImage) noActiveImage->Node().SetActive(!selected);
}

}  // namespace OrvekGames::Store
