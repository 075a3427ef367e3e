/*
 * Names a tab's members for reflection; StoreUI walks a list of these records to switch tabs.
 */
#include "store/StoreTabGroupUI.h"

namespace OrvekGames::Store {

void StoreTabGroupUI::DescribeFields(Engine::TypeBuilder<StoreTabGroupUI>& t) {
    t.Field("name", &StoreTabGroupUI::name)
        .Field("tabButtonUI", &StoreTabGroupUI::tabButtonUI)
        .Field("storeContentUI", &StoreTabGroupUI::storeContentUI);
}

}  // namespace OrvekGames::Store
