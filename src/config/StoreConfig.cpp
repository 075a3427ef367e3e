/*
 * Describes the store in two levels: StoreConfig names its two lists, and each element type
 * describes its own fields.
 */
#include "config/StoreConfig.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Store {

void ShopSkinConfig::DescribeFields(Engine::TypeBuilder<ShopSkinConfig>& t) {
    // The numbers repeat StoreItemState's values, so a state added or renumbered there needs the
    // same change here and in ShopClothesConfig.
    t.Field("productName", &ShopSkinConfig::productName)
        .Enum("state", &ShopSkinConfig::state, {{"Locked", 0}, {"Unlocked", 1}, {"Selected", 2}})
        .Field("price", &ShopSkinConfig::price)
        .Field("sprite", &ShopSkinConfig::sprite)
        .Field("health", &ShopSkinConfig::health)
        .Field("speed", &ShopSkinConfig::speed);
}

void ShopClothesConfig::DescribeFields(Engine::TypeBuilder<ShopClothesConfig>& t) {
    t.Field("productName", &ShopClothesConfig::productName)
        .Field("price", &ShopClothesConfig::price)
        .Enum("state", &ShopClothesConfig::state, {{"Locked", 0}, {"Unlocked", 1}, {"Selected", 2}})
        .Field("sprite", &ShopClothesConfig::sprite);
}

void StoreConfig::DescribeFields(Engine::TypeBuilder<StoreConfig>& t) {
    // Skin order matters because a profile keeps the index: a skin inserted at the front turns
    // saved skin 2 into the former skin 1.
    t.Field("shopSkinConfigs", &StoreConfig::shopSkinConfigs).Field("clothConfigs", &StoreConfig::clothConfigs);
}

JELLY_CONFIG(StoreConfig, "StoreConfig");

}  // namespace OrvekGames::Store
