#pragma once

#include <cstdint>
#include <vector>

#include "platform/reflect/Reflect.h"

namespace Zandro::Meta {

/// Ranks x < r <= y: the lower bound left out, the upper one in. (0, 1) is rank 1 alone, (1, 3) ranks 2
/// and 3, (3, 3) none.
struct RankRange {
    int32_t x = 0;
    int32_t y = 0;

    bool Holds(int32_t rank) const { return x < rank && rank <= y; }
    /// True when any of `ranges` holds the rank.
    static bool AnyHolds(const std::vector<RankRange>& ranges, int32_t rank);

    static void DescribeFields(Engine::TypeBuilder<RankRange>& t);
};

}  // namespace Zandro::Meta
