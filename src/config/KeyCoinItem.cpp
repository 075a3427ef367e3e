/*
 * Enters a coin gift in the draw at its authored weight and, when granted, pays it into the live
 * profile and fills in what the screen shows.
 */
#include "config/KeyCoinItem.h"

#include <string>

#include "data/PlayerData.h"
#include "platform/device/Log.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Keys {

void KeyCoinItem::DescribeFields(Engine::TypeBuilder<KeyCoinItem>& t) {
    t.Field("coinIcon", &KeyCoinItem::coinIcon).Field("quantity", &KeyCoinItem::quantity).Field("coins", &KeyCoinItem::coins);
}

int KeyCoinItem::GetQuantity(const KeyGiftData& /*data*/) const { return quantity; }

bool KeyCoinItem::OnGetItem(const KeyGiftData& data, KeyItemOut& keyItemOut) const {
    // Checked before anything is written, so a refused gift leaves `keyItemOut` as it was.
    if (!data.playerData) {
        Engine::Log::Error("KeyCoinItem has no profile to add coins to");
        return false;
    }
    // Saturates instead of wrapping at the int32_t limit; the text below still shows the full
    // `coins`.
    data.playerData->coins = Engine::Mathf::SaturatingAdd(data.playerData->coins, coins);
    keyItemOut.icon = coinIcon;
    keyItemOut.text = std::to_string(coins);
    return true;
}

JELLY_CONFIG(KeyCoinItem, "KeyCoinItem");

}  // namespace OrvekGames::Keys
