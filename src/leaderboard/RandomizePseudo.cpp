/*
 * Draws a name from one PseudoPool, or draws a pool from several and then a name from it. The list
 * version hands its pick to the single-pool version, which turns a null entry into the empty text.
 */
#include "leaderboard/RandomizePseudo.h"

#include "leaderboard/ExtensionMethodsList.h"

namespace Zandro::Pattern::Random {

std::string RandomizePseudo::GetRandomPseudo(Engine::Random& random, const PseudoPool* _list, int32_t _minCharacterCount,
                                             int32_t _maxCharacterCount) {
    // An empty pool returns here, without the warning PickRandomString would log.
    if (!_list || _list->_strings.empty()) return {};
    return _list->GetRandomString(random, _minCharacterCount, _maxCharacterCount);
}

std::string RandomizePseudo::GetRandomPseudo(Engine::Random& random, const std::vector<const PseudoPool*>* _lists,
                                             int32_t _minCharacterCount, int32_t _maxCharacterCount) {
    if (!_lists || _lists->empty()) return {};
    // Pools have equal chances whatever their size, so a name in a small pool comes up more often
    // than one in a large pool.
    return GetRandomPseudo(random, Utils::ExtensionMethodsList::GetRandomValue(*_lists, random), _minCharacterCount,
                           _maxCharacterCount);
}

}  // namespace Zandro::Pattern::Random
