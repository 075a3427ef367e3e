#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/device/Random.h"

namespace Zandro::Utils {

/// List helpers of the leaderboard: swaps, shuffles, rotations and random draws. A list that is
/// missing (null) or too short for the call is refused with an error line and left as it was.
class ExtensionMethodsList {
public:
    /// Exchanges two elements. Negative indexes are out of range too.
    template <class T>
    static void Swap(std::vector<T>* list, int32_t firstIndex, int32_t secondIndex) {
        if (!list) {
            Engine::Log::Error("Can't swap indexes, the list is null");
            return;
        }
        const int32_t count = static_cast<int32_t>(list->size());
        if (firstIndex < 0 || secondIndex < 0 || firstIndex >= count || secondIndex >= count) {
            Engine::Log::Error("Can't swap indexes, the list is out of range : " +
                               std::to_string(std::max(firstIndex, secondIndex)) + " > " + std::to_string(count));
            return;
        }
        std::swap((*list)[static_cast<size_t>(firstIndex)], (*list)[static_cast<size_t>(secondIndex)]);
    }

    /// Swaps every index in turn with a uniformly drawn one.
    template <class T>
    static void Shuffle(std::vector<T>* list, Engine::Random& random) {
        if (!list) {
            Engine::Log::Error("Can't shuffle, the list is null");
            return;
        }
        const int32_t count = static_cast<int32_t>(list->size());
        for (int32_t i = 0; i < count; ++i) Swap(list, i, random.Range(0, count));
    }

    /// Rotates the list: a positive offset brings the last `offset` elements, in order, to the front;
    /// zero or a negative one sends the first -`offset` elements, in order, to the end.
    template <class T>
    static void Shift(std::vector<T>* list, int32_t offset) {
        if (!list) {
            Engine::Log::Error("Can't shift, the list is null");
            return;
        }
        const int32_t count = static_cast<int32_t>(list->size());
        if (std::abs(offset) >= count) {
            Engine::Log::Error("Can't shift, the list does not have enough elements");
            return;
        }
        if (offset > 0) {
            std::rotate(list->begin(), list->end() - offset, list->end());
        } else {
            std::rotate(list->begin(), list->begin() + (-offset), list->end());
        }
    }

    /// A uniformly drawn element, or the element type's default when the list is empty.
    template <class T>
    static T GetRandomValue(const std::vector<T>& list, Engine::Random& random) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(random.Range(0, static_cast<int32_t>(list.size())))];
    }

    /// `amount` elements drawn without putting back (equal elements count separately), or none when the
    /// source has fewer.
    template <class T>
    static std::optional<std::vector<T>> GetDistinctRandomValues(const std::vector<T>& source, int32_t amount,
                                                                 Engine::Random& random) {
        if (amount < 0 || source.size() < static_cast<size_t>(amount)) return std::nullopt;
        std::vector<T> left = source;
        std::vector<T> drawn;
        drawn.reserve(static_cast<size_t>(amount));
        for (int32_t i = 0; i < amount; ++i) {
            const T value = left[static_cast<size_t>(random.Range(0, static_cast<int32_t>(left.size())))];
            left.erase(std::find(left.begin(), left.end(), value));
            drawn.push_back(value);
        }
        return drawn;
    }

    /// True when `source` holds every element of `values`, as many times as `values` has it.
    template <class T>
    static bool ContainsAll(const std::vector<T>& source, const std::vector<T>& values) {
        std::vector<T> wanted = values;
        std::vector<T> pool = source;
        for (const T& value : values) {
            auto found = std::find(pool.begin(), pool.end(), value);
            if (found == pool.end()) continue;
            pool.erase(found);
            wanted.erase(std::find(wanted.begin(), wanted.end(), value));
        }
        return wanted.empty();
    }

    /// Exchanges the blocks [baseFirst, baseSecond] and [destFirst, destSecond] (both ends included; the
    /// blocks may differ in length and must not overlap); the elements between them keep their order.
    template <class T>
    static void SwapRange(std::vector<T>* list, int32_t baseFirstIndex, int32_t baseSecondIndex, int32_t destFirstIndex,
                          int32_t destSecondIndex) {
        if (!list) {
            Engine::Log::Error("Can't swap index range, the list is null");
            return;
        }
        const int32_t count = static_cast<int32_t>(list->size());
        const int32_t largest = std::max({baseFirstIndex, baseSecondIndex, destFirstIndex, destSecondIndex});
        const int32_t smallest = std::min({baseFirstIndex, baseSecondIndex, destFirstIndex, destSecondIndex});
        if (largest >= count || smallest < 0) {
            Engine::Log::Error("Can't swap index range, the list is out of range : " + std::to_string(largest) + " > " +
                               std::to_string(count));
            return;
        }
        const bool ordered = baseFirstIndex <= baseSecondIndex && destFirstIndex <= destSecondIndex;
        const bool apart = baseSecondIndex < destFirstIndex || destSecondIndex < baseFirstIndex;
        if (!ordered || !apart) {
            Engine::Log::Error(
                "Can't swap index range, baseFirstIndex < baseSecondIndex OR destFirstIndex < destSecondIndex");
            return;
        }
        int32_t a0 = baseFirstIndex, a1 = baseSecondIndex, b0 = destFirstIndex, b1 = destSecondIndex;
        if (b0 < a0) {
            std::swap(a0, b0);
            std::swap(a1, b1);
        }
        // [a0..a1] middle [b0..b1] becomes [b0..b1] middle [a0..a1]: three rotations of the span.
        auto begin = list->begin();
        std::rotate(begin + a0, begin + a1 + 1, begin + b1 + 1);  // middle b a
        const int32_t secondLength = b1 - b0 + 1;
        const int32_t middleLength = b0 - a1 - 1;
        std::rotate(begin + a0, begin + a0 + middleLength, begin + a0 + middleLength + secondLength);  // b middle a
    }
};

}  // namespace Zandro::Utils
