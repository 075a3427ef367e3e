#pragma once

#include <vector>

#include "platform/reflect/Reflect.h"
#include "platform/ui/Sprite.h"

namespace Zandro::Pattern::Random {

/// Country flags for the leaderboard's other rows, authored in Configs/Leaderboard/FlagPool.
class FlagPool {
public:
    std::vector<Engine::Asset<Engine::Sprite>> flags;

    static void DescribeFields(Engine::TypeBuilder<FlagPool>& t);
};

}  // namespace Zandro::Pattern::Random
