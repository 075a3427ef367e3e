#include "leaderboard/PseudoPool.h"

#include "platform/device/Log.h"
#include "platform/device/Random.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zandro::Pattern::Random {

void PseudoPool::DescribeFields(Engine::TypeBuilder<PseudoPool>& t) { t.Field("_strings", &PseudoPool::_strings); }

JELLY_CONFIG(PseudoPool, "PseudoPool");

int32_t PseudoPool::CharacterCount(const std::string& text) {
    int32_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

std::string PseudoPool::GetRandomString(Engine::Random& random, int32_t _minCharacterCount,
                                        int32_t _maxCharacterCount) const {
    const std::string bounds = "min:" + std::to_string(_minCharacterCount) + " max:" + std::to_string(_maxCharacterCount);
    if (_maxCharacterCount != -1 && _maxCharacterCount < _minCharacterCount) {
        Engine::Log::Warning("Error string size asked with " + bounds + " return empty");
        return {};
    }
    std::vector<const std::string*> left;
    left.reserve(_strings.size());
    for (const std::string& name : _strings) left.push_back(&name);
    while (!left.empty()) {
        const size_t index = static_cast<size_t>(random.Range(0, static_cast<int>(left.size())));
        const std::string& name = *left[index];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
        const int32_t length = CharacterCount(name);
        if (length > _minCharacterCount && (_maxCharacterCount == -1 || length < _maxCharacterCount)) return name;
    }
    Engine::Log::Warning("No string selection found with " + bounds + " return empty");
    return {};
}

}  // namespace Zandro::Pattern::Random
