#pragma once

#include <optional>
#include <vector>

#include "platform/ui/Text.h"
#include "store/StoreContentUI.h"

namespace OrvekGames::Store {

/// The skins tab: a tile per skin with its stats, the current skin chosen at the first showing; choosing
/// a tile previews it (OnItemClicked) and sets the unlock button, which buys the chosen skin.
class StoreSkinContentUI : public StoreContentUI {
public:
    static constexpr const char* kBuyLog = "Byu skin: ";

    Engine::Ref<Engine::Text> healthStats;
    int32_t lastItemIndex = 0;

    Engine::Signal<int32_t>& OnItemClicked() override { return onItemClicked; }
    void ItemCreated(int32_t index, StoreItemUI& item) override;
    void ItemClicked(int32_t index, StoreItemUI& item) override;
    void SkinChoosed(int32_t index, StoreItemUI& item) override;
    /// Builds the tiles at the first showing (later showings change nothing in them).
    void Show(int32_t lastUnlockSkin) override;

    /// Absent until the first showing.
    const std::optional<std::vector<Engine::Ref<StoreItemUI>>>& GetStoreItemUIs() const { return skinItems; }

    static void DescribeFields(Engine::TypeBuilder<StoreSkinContentUI>& t);

protected:
    void OnCreate() override;

private:
    void Buy();

    Engine::Signal<int32_t> onItemClicked;
    std::optional<std::vector<Engine::Ref<StoreItemUI>>> skinItems;
};

}  // namespace OrvekGames::Store
