#pragma once

#include <vector>
#include "leaderboard/FlagPool.h"

#include "platform/ui/Sprite.h"

namespace Engine {
class Random;
class Resources;
}

namespace Zandro::Pattern::Random {

/// Draws a country flag from a pool.
class RandomizeFlag {
public:
    /// None when the pool is missing or empty; otherwise a flag drawn uniformly (none when its picture
    /// cannot be loaded).
    static Engine::Asset<Engine::Sprite> GetRandomFlagSprite(Engine::Random& random, Engine::Resources& resources,
                                                             const FlagPool* _list);
    /// A flag drawn uniformly among pictures already loaded (none when there are none).
    static Engine::Asset<Engine::Sprite> GetRandomFlagSprite(Engine::Random& random,
                                                             const std::vector<Engine::Asset<Engine::Sprite>>& flags);
};

}  // namespace Zandro::Pattern::Random
