#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/reflect/Reflect.h"

namespace OrvekGames::Store {

enum class StoreItemState { Locked = 0,
                            Unlocked = 1,
                            Selected = 2 };

/// One character skin of the store. Its index in the skin list is the skin number used everywhere.
struct ShopSkinConfig {
    std::string productName;
    StoreItemState state = StoreItemState::Locked;  // not read by the store
    int32_t price = 0;                              // coins
    std::string sprite;                             // resource path of the skin's picture
    int32_t health = 3;                             // the player's full health with this skin
    int32_t speed = 3;                              // shown only

    static void DescribeFields(Engine::TypeBuilder<ShopSkinConfig>& t);
};

/// One item of the clothes tab; clothes can only be highlighted.
struct ShopClothesConfig {
    std::string productName;
    int32_t price = 0;
    StoreItemState state = StoreItemState::Locked;
    std::string sprite;  // resource path of the item's picture

    static void DescribeFields(Engine::TypeBuilder<ShopClothesConfig>& t);
};

/// The store's skins and clothes, authored in Configs/StoreConfig.
class StoreConfig {
public:
    std::vector<ShopSkinConfig> shopSkinConfigs;
    std::vector<ShopClothesConfig> clothConfigs;

    const std::vector<ShopSkinConfig>& GetShopSkins() const { return shopSkinConfigs; }
    const std::vector<ShopClothesConfig>& GetShopCloth() const { return clothConfigs; }

    static void DescribeFields(Engine::TypeBuilder<StoreConfig>& t);
};

}  // namespace OrvekGames::Store
