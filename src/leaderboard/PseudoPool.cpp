/*
 * Draws a random name of a wanted length from _strings. PickRandomString counts the names that
 * fit, draws an index among them and walks the list again to that name, returning a reference into
 * the pool; GetRandomString returns a copy. Both walks use the same test, so the index counts the
 * same names each time.
 */
#include "leaderboard/PseudoPool.h"

#include "platform/device/Log.h"
#include "platform/device/Random.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zandro::Pattern::Random {

void PseudoPool::DescribeFields(Engine::TypeBuilder<PseudoPool>& t) { t.Field("_strings", &PseudoPool::_strings); }

JELLY_CONFIG(PseudoPool, "PseudoPool");

int32_t PseudoPool::CharacterCount(const std::string& text) {
    int32_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é", two bytes (C3 A9),
    // counts once.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

std::string PseudoPool::GetRandomString(Engine::Random& random, int32_t _minCharacterCount,
                                        int32_t _maxCharacterCount) const {
    return PickRandomString(random, _minCharacterCount, _maxCharacterCount);
}

// Drawing names one by one without putting them back until one fits picks every fitting name with the
// same chance; so one fitting name is drawn straight away, and the pool is never copied.
const std::string& PseudoPool::PickRandomString(Engine::Random& random, int32_t _minCharacterCount,
                                                int32_t _maxCharacterCount) const {
    // Static because it is returned by reference and must outlive the call.
    static const std::string kNone;
    auto bounds = [&] {
        return "min:" + std::to_string(_minCharacterCount) + " max:" + std::to_string(_maxCharacterCount);
    };
    if (_maxCharacterCount != -1 && _maxCharacterCount < _minCharacterCount) {
        Engine::Log::Warning("Error string size asked with " + bounds() + " return empty");
        return kNone;
    }
    auto fits = [&](const std::string& name) {
        const int32_t length = CharacterCount(name);
        // Both bounds are left out: 3 and 6 accept lengths 4 and 5, and the default minimum of 1
        // rejects one-character names. Equal bounds pass the check above but fit no name, so they
        // end in the second warning.
        return length > _minCharacterCount && (_maxCharacterCount == -1 || length < _maxCharacterCount);
    };
    int fitting = 0;
    for (const std::string& name : _strings) fitting += fits(name) ? 1 : 0;
    if (fitting == 0) {
        Engine::Log::Warning("No string selection found with " + bounds() + " return empty");
        return kNone;
    }
    int wanted = random.Range(0, fitting);
    for (const std::string& name : _strings) {
        // wanted goes down only on names that fit: a draw of 2 passes over two of them and returns
        // the third.
        if (fits(name) && wanted-- == 0) return name;
    }
    return kNone;
}

}  // namespace Zandro::Pattern::Random
