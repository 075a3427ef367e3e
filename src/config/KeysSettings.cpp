/*
 * Draws a chest's gift by passing the authored list to KeyGiftDraw, and names the settings for the
 * asset.
 */
#include "config/KeysSettings.h"

#include "config/KeyGiftDraw.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Keys {

const KeyGiftItem* KeysSettings::GetRandomKeyGiftItem(const KeyGiftData& data, Engine::Random& random) const {
    // With weights 3 and 1, picks 0 to 2 take the first gift and pick 3 the second. Nothing is
    // granted until OnGetItem is called on the result.
    return KeyGiftDraw::GetRandomKeyGiftItem(items, data, random);
}

void KeysSettings::DescribeFields(Engine::TypeBuilder<KeysSettings>& t) {
    t.Field("lootsCount", &KeysSettings::lootsCount)
        .Field("keysForOpen", &KeysSettings::keysForOpen)
        .Field("keysForAd", &KeysSettings::keysForAd)
        .Field("items", &KeysSettings::items);
}

JELLY_CONFIG(KeysSettings, "KeysSettings");

}  // namespace OrvekGames::Keys
