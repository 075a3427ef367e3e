#pragma once

#include "leaderboard/FlagPool.h"

namespace Engine {
class Random;
}

namespace Zandro::Pattern::Random {

/// Draws a country flag from a pool.
class RandomizeFlag {
public:
    /// None when the pool is missing or empty; otherwise a flag drawn uniformly.
    static Engine::Asset<Engine::Sprite> GetRandomFlagSprite(Engine::Random& random, const FlagPool* _list);
};

}  // namespace Zandro::Pattern::Random
