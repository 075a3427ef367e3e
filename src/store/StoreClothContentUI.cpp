/*
 * Fills the clothes tab from the shop configuration and moves a highlight between its tiles. Init
 * has to supply the configuration and profile before the first Show, which builds the tiles; a
 * click then goes through ItemClicked to SkinChoosed and out through the signal. Nothing here
 * changes the profile.
 */
#include "store/StoreClothContentUI.h"

#include "data/PlayerData.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Store {

JELLY_COMPONENT(StoreClothContentUI, "StoreClothContentUI");

void StoreClothContentUI::DescribeFields(Engine::TypeBuilder<StoreClothContentUI>& t) {
    t.Inherit<StoreContentUI>();
}

void StoreClothContentUI::Show(int32_t /*lastUnlockSkin*/) {
    Node().SetActive(true);
    // An engaged optional means the list was built, even if it is empty, so later showings just
    // reactivate the node.
    if (clothItems || !storeConfig || !playerData) return;
    clothItems.emplace();
    const std::vector<ShopClothesConfig>& clothes = storeConfig->GetShopCloth();
    clothItems->reserve(clothes.size());
    for (int32_t index = 0; index < static_cast<int32_t>(clothes.size()); ++index) {
        StoreItemUI* tile = CreateTile();
        if (!tile) break;
        ItemCreated(index, *tile);
        tile->SetState(StoreItemState::Locked, *playerData);
        clothItems->emplace_back(tile);
    }
}

void StoreClothContentUI::ItemCreated(int32_t index, StoreItemUI& item) {
    // The handler keeps a Ref and checks it on each click, so a click arriving after the tile is
    // gone does nothing.
    item.OnClicked.Subscribe([this, index, tile = Engine::Ref<StoreItemUI>(&item)] {
        if (StoreItemUI* alive = tile.Get()) ItemClicked(index, *alive);
    });
    item.SetCloth(storeConfig->GetShopCloth()[static_cast<size_t>(index)]);
}

void StoreClothContentUI::ItemClicked(int32_t index, StoreItemUI& item) {
    // The highlight moves first, so listeners to the signal find the new tile already Selected.
    SkinChoosed(index, item);
    onItemClicked.Raise(index);
}

void StoreClothContentUI::SkinChoosed(int32_t /*index*/, StoreItemUI& item) {
    if (!clothItems) return;
    for (const Engine::Ref<StoreItemUI>& tile : *clothItems) {
        if (tile && tile->GetState() == StoreItemState::Selected) tile->SetState(StoreItemState::Unlocked, *playerData);
    }
    item.SetState(StoreItemState::Selected, *playerData);
}

}  // namespace OrvekGames::Store
