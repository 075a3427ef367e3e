#include "config/KeyGiftDraw.h"

#include <climits>
#include <cstdint>
#include <string>

#include "platform/device/Log.h"
#include "platform/device/Random.h"

namespace OrvekGames::Keys {

const KeyGiftItem* KeyGiftDraw::GetRandomKeyGiftItem(const std::vector<const KeyGiftItem*>& items,
                                                     const KeyGiftData& data, Engine::Random& random) {
    // Each gift stands in the draw as many times as its weight; the draw walks the weights instead
    // of building that list.
    std::vector<int> weights(items.size(), 0);
    int64_t total = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        const int quantity = items[i]->GetQuantity(data);
        Engine::Log::Info(std::string("KeyGift ") + items[i]->FullTypeName() + " quantity " + std::to_string(quantity));
        if (quantity <= 0) continue;
        weights[i] = quantity;
        total += quantity;
    }
    if (total <= 0) {
        Engine::Log::Warning("KeyGift nothing to draw: no gift has a weight above 0");
        return nullptr;
    }
    int64_t pick = random.Range(0, static_cast<int>(total < INT_MAX ? total : INT_MAX));
    for (size_t i = 0; i < items.size(); ++i) {
        if (pick < weights[i]) return items[i];
        pick -= weights[i];
    }
    return nullptr;  // not reached: pick lies below the total
}

}  // namespace OrvekGames::Keys
