/*
 * Runs the skins tab: it builds one tile per configured skin, tracks the chosen one and buys it. A
 * tile press goes through ItemClicked, which moves the highlight, refreshes price, health and
 * mark, and then raises onItemClicked. The chosen index is kept in lastItemIndex, which Buy uses
 * when the button raises OnBuy. Init must come before the first Show, since the tiles need both
 * the configuration and the profile.
 */
#include "store/StoreSkinContentUI.h"

#include "data/PlayerData.h"
#include "platform/device/Log.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Store {

JELLY_COMPONENT(StoreSkinContentUI, "StoreSkinContentUI");

void StoreSkinContentUI::DescribeFields(Engine::TypeBuilder<StoreSkinContentUI>& t) {
    t.Inherit<StoreContentUI>().Field("healthStats", &StoreSkinContentUI::healthStats);
}

void StoreSkinContentUI::OnCreate() {
    if (buyBtn) buyBtn->OnBuy.Subscribe([this] { Buy(); });
}

void StoreSkinContentUI::Show(int32_t lastUnlockSkin) {
    Node().SetActive(true);
    if (buyBtn) buyBtn->Node().SetActive(true);
    // Later showings reuse the tiles. Without a configuration or profile nothing is marked as
    // built, so a later Show can still build them.
    if (skinItems || !storeConfig || !playerData) return;
    skinItems.emplace();
    const std::vector<ShopSkinConfig>& skins = storeConfig->GetShopSkins();
    skinItems->reserve(skins.size());
    for (int32_t index = 0; index < static_cast<int32_t>(skins.size()); ++index) {
        StoreItemUI* tile = CreateTile();
        // Stopping instead of skipping keeps each position in skinItems equal to its skin index.
        if (!tile) break;
        ItemCreated(index, *tile);
        tile->SetState(index <= lastUnlockSkin ? StoreItemState::Unlocked : StoreItemState::Locked, *playerData);
        tile->SetMark(*playerData, index);
        skinItems->emplace_back(tile);
        // The tile must already be in skinItems, because SkinChoosed finds it there. This selects
        // the current skin and raises onItemClicked during the first showing, so listeners have to
        // subscribe earlier to hear it.
        if (index == playerData->skinNumber) {
            ItemClicked(index, *tile);
            lastItemIndex = index;
        }
    }
}

void StoreSkinContentUI::ItemCreated(int32_t index, StoreItemUI& item) {
    // The tile is held as a Ref and resolved at each press, so a press does nothing once the tile
    // is gone.
    item.OnClicked.Subscribe([this, index, tile = Engine::Ref<StoreItemUI>(&item)] {
        if (StoreItemUI* alive = tile.Get()) ItemClicked(index, *alive);
    });
    item.SetSkin(storeConfig->GetShopSkins()[static_cast<size_t>(index)]);
}

void StoreSkinContentUI::ItemClicked(int32_t index, StoreItemUI& item) {
    SkinChoosed(index, item);
    const ShopSkinConfig& skin = storeConfig->GetShopSkins()[static_cast<size_t>(index)];
    if (buyBtn) buyBtn->Set(*playerData, skin.price, index);
    if (healthStats) healthStats->SetText(std::to_string(skin.health));
    item.SetMark(*playerData, index);
    onItemClicked.Raise(index);
}

void StoreSkinContentUI::SkinChoosed(int32_t index, StoreItemUI& /*item*/) {
    if (!skinItems) return;
    // Clears the old highlight before setting the new one, which also works when the same tile is
    // chosen again.
    for (const Engine::Ref<StoreItemUI>& tile : *skinItems) {
        if (tile && tile->GetState() == StoreItemState::Selected) tile->SetState(StoreItemState::Unlocked, *playerData);
    }
    if (index >= 0 && static_cast<size_t>(index) < skinItems->size()) {
        if (StoreItemUI* chosen = (*skinItems)[static_cast<size_t>(index)].Get()) {
            chosen->SetState(StoreItemState::Selected, *playerData);
        }
    }
    lastItemIndex = index;
}

void StoreSkinContentUI::Buy() {
    if (!playerData || !buyBtn || !skinItems) return;
    if (lastItemIndex < 0 || static_cast<size_t>(lastItemIndex) >= skinItems->size()) return;
    playerData->coins -= buyBtn->GetPrice();
    playerData->openSkins.push_back(lastItemIndex);
    playerData->skinNumber = lastItemIndex;
    Engine::Log::Warning(kBuyLog + std::to_string(lastItemIndex));
    // Runs after the profile has changed so the button and mark are redrawn from the new
    // ownership: with 500 coins and a price of 300, they see 200 coins and the skin in openSkins.
    // Listeners of onItemClicked hear the index again.
    if (StoreItemUI* tile = (*skinItems)[static_cast<size_t>(lastItemIndex)].Get()) ItemClicked(lastItemIndex, *tile);
    playerData->Update(true);
}

}  // namespace OrvekGames::Store
