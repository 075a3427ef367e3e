#pragma once

#include <optional>
#include <vector>

#include "store/StoreContentUI.h"

namespace OrvekGames::Store {

/// The clothes tab: picture tiles that can only be highlighted.
class StoreClothContentUI : public StoreContentUI {
public:
    Engine::Signal<int32_t>& OnItemClicked() override { return onItemClicked; }
    void ItemCreated(int32_t index, StoreItemUI& item) override;
    void ItemClicked(int32_t index, StoreItemUI& item) override;
    void SkinChoosed(int32_t index, StoreItemUI& item) override;
    /// Builds the tiles, all Locked, at the first showing.
    void Show(int32_t lastUnlockSkin) override;

    const std::optional<std::vector<Engine::Ref<StoreItemUI>>>& GetClothItems() const { return clothItems; }

    static void DescribeFields(Engine::TypeBuilder<StoreClothContentUI>& t);

private:
    Engine::Signal<int32_t> onItemClicked;
    std::optional<std::vector<Engine::Ref<StoreItemUI>>> clothItems;
};

}  // namespace OrvekGames::Store
