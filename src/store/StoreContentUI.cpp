/*
 * Common base of the store's tab lists: Init lends the configuration and profile, Show and Close
 * switch the list's node, and CreateTile supplies the tiles that a derived list fills and wires
 * up.
 */
#include "store/StoreContentUI.h"

#include "platform/device/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace OrvekGames::Store {

void StoreContentUI::DescribeFields(Engine::TypeBuilder<StoreContentUI>& t) {
    t.Field("storeItemTemplate", &StoreContentUI::storeItemTemplate)
        .Field("itemsContent", &StoreContentUI::itemsContent)
        .Field("buyBtn", &StoreContentUI::buyBtn);
}

// Keeps bare pointers, so both objects must outlive this list or be replaced by another Init.
void StoreContentUI::Init(const StoreConfig& config, Data::PlayerData& profile) {
    storeConfig = &config;
    playerData = &profile;
}

void StoreContentUI::Show(int32_t /*lastUnlockSkin*/) { Node().SetActive(true); }

// The buy button belongs to its list: another tab's items have nothing to buy with it.
void StoreContentUI::Close() {
    Node().SetActive(false);
    if (buyBtn) buyBtn->Node().SetActive(false);
}

StoreItemUI* StoreContentUI::CreateTile() {
    const Engine::Template* source = storeItemTemplate.Get();
    if (!source || !itemsContent) {
        Engine::Log::Error("StoreContentUI: the item template or the items node is not set on " + Node().Path());
        return nullptr;
    }
    Engine::SceneNode& node = GetScene().Instantiate(*source, itemsContent.Get());
    StoreItemUI* tile = node.GetComponent<StoreItemUI>();
    // The root can be checked once the instance exists, so a wrong template's node is destroyed
    // again rather than left under itemsContent, and the null tile is returned.
    if (!tile) {
        Engine::Log::Error("StoreContentUI: the item template has no StoreItemUI on its root");
        GetScene().Destroy(node);
    }
    return tile;
}

}  // namespace OrvekGames::Store
