#pragma once

#include <string>
#include <vector>

#include "platform/reflect/Reflect.h"

namespace Zandro::Pattern::Random {

/// Country flags for the leaderboard's other rows, authored in Configs/Leaderboard/FlagPool. They are
/// resource paths, loaded when first drawn: a flag that cannot be loaded (the flag package is not
/// installed) leaves its row without a flag instead of refusing the whole screen.
class FlagPool {
public:
    std::vector<std::string> flags;

    static void DescribeFields(Engine::TypeBuilder<FlagPool>& t);
};

}  // namespace Zandro::Pattern::Random
