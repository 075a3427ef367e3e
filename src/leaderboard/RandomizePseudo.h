#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "leaderboard/PseudoPool.h"

namespace Zandro::Pattern::Random {

/// Draws made-up names from one pool or from a pool drawn among several.
class RandomizePseudo {
public:
    /// The empty text when the pool is missing or empty.
    static std::string GetRandomPseudo(Engine::Random& random, const PseudoPool* _list, int32_t _minCharacterCount = 1,
                                       int32_t _maxCharacterCount = -1);
    /// The empty text when the list is missing or empty; otherwise a pool drawn uniformly, then a name.
    static std::string GetRandomPseudo(Engine::Random& random, const std::vector<const PseudoPool*>* _lists,
                                       int32_t _minCharacterCount = 1, int32_t _maxCharacterCount = -1);
};

}  // namespace Zandro::Pattern::Random
