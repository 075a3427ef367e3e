#pragma once

#include <cstdint>
#include <vector>

#include "config/KeyCoinItem.h"
#include "config/KeyGiftData.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"

namespace Engine {
class Random;
}

namespace OrvekGames::Keys {

/// The key-and-chest reward settings, authored in Configs/KeysSettings: how many chests a reward offers,
/// the keys a chest costs and an advertisement gives, and the gifts a chest may hold.
class KeysSettings {
public:
    int32_t lootsCount = 9;   // chests offered at once
    int32_t keysForOpen = 3;  // keys needed to open a chest
    int32_t keysForAd = 2;    // keys given for a watched advertisement
    std::vector<Engine::Asset<KeyCoinItem>> items;

    int32_t GetLootsCount() const { return lootsCount; }
    int32_t GetKeysForOpen() const { return keysForOpen; }
    int32_t GetKeysForAd() const { return keysForAd; }

    /// One gift drawn by weight (every weight logged first); null when no gift has a weight above 0.
    const KeyGiftItem* GetRandomKeyGiftItem(const KeyGiftData& data, Engine::Random& random) const;

    static void DescribeFields(Engine::TypeBuilder<KeysSettings>& t);
};

}  // namespace OrvekGames::Keys
