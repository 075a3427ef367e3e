/*
 * Describes the one authored field, flags, and registers the pool under its config name.
 */
#include "leaderboard/FlagPool.h"

#include "platform/reflect/TypeRegistry.h"

namespace Zandro::Pattern::Random {

void FlagPool::DescribeFields(Engine::TypeBuilder<FlagPool>& t) { t.Field("flags", &FlagPool::flags); }

JELLY_CONFIG(FlagPool, "FlagPool");

}  // namespace Zandro::Pattern::Random
