#pragma once

#include <string>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "store/StoreContentUI.h"
#include "store/TabButtonUI.h"

namespace OrvekGames::Store {

/// One tab of the store: its button and its list.
struct StoreTabGroupUI {
    std::string name;
    Engine::Ref<TabButtonUI> tabButtonUI;
    Engine::Ref<StoreContentUI> storeContentUI;

    static void DescribeFields(Engine::TypeBuilder<StoreTabGroupUI>& t);
};

}  // namespace OrvekGames::Store
