#include "leaderboard/RandomizeFlag.h"

#include "leaderboard/ExtensionMethodsList.h"

namespace Zandro::Pattern::Random {

Engine::Asset<Engine::Sprite> RandomizeFlag::GetRandomFlagSprite(Engine::Random& random, const FlagPool* _list) {
    if (!_list || _list->flags.empty()) return {};
    return Utils::ExtensionMethodsList::GetRandomValue(_list->flags, random);
}

}  // namespace Zandro::Pattern::Random
