#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/reflect/Reflect.h"

namespace Engine {
class Random;
}

namespace Zandro::Pattern::Random {

/// Made-up player names for the leaderboard's other rows, authored in Configs/Leaderboard/PseudoPool
/// (written by scripts/make-pseudo-names.py).
class PseudoPool {
public:
    std::vector<std::string> _strings;

    /// A name drawn at random whose length in characters is greater than `_minCharacterCount` and, unless
    /// `_maxCharacterCount` is -1, less than it; the empty text (with a warning) when none is.
    std::string GetRandomString(Engine::Random& random, int32_t _minCharacterCount = 1,
                                int32_t _maxCharacterCount = -1) const;
    /// The same draw, as the name in the pool itself (an empty text when none fits): nothing is copied.
    const std::string& PickRandomString(Engine::Random& random, int32_t _minCharacterCount = 1,
                                        int32_t _maxCharacterCount = -1) const;

    /// Characters (code points) of UTF-8 text.
    static int32_t CharacterCount(const std::string& text);

    static void DescribeFields(Engine::TypeBuilder<PseudoPool>& t);
};

}  // namespace Zandro::Pattern::Random
