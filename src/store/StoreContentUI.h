#pragma once

#include <cstdint>

#include "config/StoreConfig.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Template.h"
#include "platform/tasks/Signal.h"
#include "store/StoreBuyBtn.h"
#include "store/StoreItemUI.h"

namespace OrvekGames::Data {
class PlayerData;
}

namespace OrvekGames::Store {

/// One tab's list of the store: tiles made from the item template under `itemsContent`, built at the
/// list's first showing and kept until the scene reloads.
class StoreContentUI : public Engine::Component {
public:
    Engine::Asset<Engine::Template> storeItemTemplate;
    Engine::Ref<Engine::SceneNode> itemsContent;
    Engine::Ref<StoreBuyBtn> buyBtn;  // may be absent (the clothes tab has none)
    const StoreConfig* storeConfig = nullptr;
    Data::PlayerData* playerData = nullptr;

    /// Raised with the index of a chosen tile.
    virtual Engine::Signal<int32_t>& OnItemClicked() = 0;
    virtual void ItemCreated(int32_t index, StoreItemUI& item) = 0;
    virtual void ItemClicked(int32_t index, StoreItemUI& item) = 0;
    virtual void SkinChoosed(int32_t index, StoreItemUI& item) = 0;
    /// Keeps the configuration and the profile for the next Show.
    virtual void Init(const StoreConfig& config, Data::PlayerData& profile);
    /// Shows the list; `lastUnlockSkin` is the current skin number.
    virtual void Show(int32_t lastUnlockSkin);
    void Close();

    static void DescribeFields(Engine::TypeBuilder<StoreContentUI>& t);

protected:
    StoreContentUI() = default;
    /// A new tile under `itemsContent`, or null (logged) when the template is missing or wrong.
    StoreItemUI* CreateTile();
};

}  // namespace OrvekGames::Store
