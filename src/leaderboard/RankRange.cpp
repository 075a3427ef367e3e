/*
 * Registers the two bounds with reflection and tests a rank against a list of ranges, stopping at
 * the first that holds it; an empty list holds none.
 */
#include "leaderboard/RankRange.h"

namespace Zandro::Meta {

void RankRange::DescribeFields(Engine::TypeBuilder<RankRange>& t) { t.Field("x", &RankRange::x).Field("y", &RankRange::y); }

bool RankRange::AnyHolds(const std::vector<RankRange>& ranges, int32_t rank) {
    for (const RankRange& range : ranges) {
        if (range.Holds(rank)) return true;
    }
    return false;
}

}  // namespace Zandro::Meta
