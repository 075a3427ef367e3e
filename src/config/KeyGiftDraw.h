#pragma once

#include <vector>

#include "config/KeyGiftData.h"
#include "config/KeyGiftItem.h"
#include "platform/reflect/Asset.h"

namespace Engine {
class Random;
}

namespace OrvekGames::Keys {

/// The weighted draw of one gift from a list (the key settings' `items`).
class KeyGiftDraw {
public:
    KeyGiftDraw() = delete;

    /// Logs "KeyGift <kind> quantity <weight>" for every gift in list order, then picks one with a
    /// chance of its weight over the sum of the weights. Null when no gift has a weight above 0.
    static const KeyGiftItem* GetRandomKeyGiftItem(const std::vector<const KeyGiftItem*>& items,
                                                   const KeyGiftData& data, Engine::Random& random);

    /// The same over a list of gift assets (absent ones are skipped).
    template <class Item>
    static const KeyGiftItem* GetRandomKeyGiftItem(const std::vector<Engine::Asset<Item>>& items,
                                                   const KeyGiftData& data, Engine::Random& random) {
        std::vector<const KeyGiftItem*> gifts;
        gifts.reserve(items.size());
        for (const Engine::Asset<Item>& item : items) gifts.push_back(item.Get());
        return GetRandomKeyGiftItem(gifts, data, random);
    }
};

}  // namespace OrvekGames::Keys
