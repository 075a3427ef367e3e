#pragma once

#include <cstdint>

#include "platform/reflect/Reflect.h"

namespace OrvekGames {

/// Defaults of a new profile, authored in Configs/PlayerProfileConfig. Only the start coins are read:
/// the player's health comes from the selected skin.
class PlayerProfileConfig {
public:
    int32_t startCoins = 0;
    int32_t startHealt = 0;
    int32_t maxEnergy = 0;
    int32_t damage = 0;

    int32_t GetStartCoins() const { return startCoins; }
    int32_t GetStartHealt() const { return startHealt; }
    int32_t GetMaxEnergy() const { return maxEnergy; }
    int32_t GetDamage() const { return damage; }

    static void DescribeFields(Engine::TypeBuilder<PlayerProfileConfig>& t);
};

}  // namespace OrvekGames
