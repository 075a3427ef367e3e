#pragma once

#include <cstdint>
#include <string>

#include "config/KeyGiftItem.h"
#include "platform/reflect/Reflect.h"

namespace OrvekGames::Keys {

/// A gift of coins, authored as a config asset ("type": "KeyCoinItem").
class KeyCoinItem : public KeyGiftItem {
public:
    std::string coinIcon;  // resource path of the coin picture
    int32_t quantity = 1;  // weight in the draw
    int32_t coins = 0;     // coins granted

    static void DescribeFields(Engine::TypeBuilder<KeyCoinItem>& t);

    /// The authored weight.
    int GetQuantity(const KeyGiftData& data) const override;
    /// Adds `coins` to the profile and shows the coin icon with the amount. The profile is neither
    /// saved nor announced here; false when there is no profile.
    bool OnGetItem(const KeyGiftData& data, KeyItemOut& keyItemOut) const override;
    const char* FullTypeName() const override { return "OrvekGames.Keys.KeyCoinItem"; }
};

}  // namespace OrvekGames::Keys
