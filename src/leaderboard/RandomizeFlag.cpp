/*
 * Draws a flag sprite at random, either from a FlagPool or from sprites already loaded. The pool
 * version draws one path and loads only that picture.
 */
#include "leaderboard/RandomizeFlag.h"

#include "leaderboard/ExtensionMethodsList.h"
#include "platform/reflect/Resources.h"

namespace Zandro::Pattern::Random {

Engine::Asset<Engine::Sprite> RandomizeFlag::GetRandomFlagSprite(Engine::Random& random, Engine::Resources& resources,
                                                                 const FlagPool* _list) {
    if (!_list || _list->flags.empty()) return {};
    const std::string& path =
        _list->flags[static_cast<size_t>(random.Range(0, static_cast<int>(_list->flags.size())))];
    std::string reason;
    // The reason for a failed load is not passed on; the caller sees only an empty asset.
    return resources.Load<Engine::Sprite>(path, &reason);
}

Engine::Asset<Engine::Sprite> RandomizeFlag::GetRandomFlagSprite(Engine::Random& random,
                                                                 const std::vector<Engine::Asset<Engine::Sprite>>& flags) {
    return Utils::ExtensionMethodsList::GetRandomValue(flags, random);
}

}  // namespace Zandro::Pattern::Random
