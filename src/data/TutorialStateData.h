#pragma once

#include <cstdint>
#include <vector>

#include "platform/reflect/Reflect.h"

namespace OrvekGames::Data {

/// The tutorial progress, saved under "TutorialState": the current group and the positions, within that
/// group's steps, of the steps already completed.
class TutorialStateData {
public:
    int32_t groupIndex = 0;
    std::vector<int32_t> tutorialIndices;

    /// True once the progress has passed the last of `groupsCount` groups.
    bool IsComplited(int32_t groupsCount) const { return groupIndex >= groupsCount; }
    /// A new record for the next group with no completed steps; this one is left as it is.
    TutorialStateData GetNext() const;

    static void DescribeFields(Engine::TypeBuilder<TutorialStateData>& t);
};

}  // namespace OrvekGames::Data
