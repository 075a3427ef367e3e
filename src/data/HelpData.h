#pragma once

#include <cstdint>
#include <vector>

#include "platform/reflect/Reflect.h"

namespace OrvekGames::Data {

/// What helps a new player, saved under "HelpKey" apart from the settings: the aim guide switch and
/// the rooms whose opening view of the friend has been shown.
class HelpData {
public:
    bool aimGuideIsOn = false;  // off, the game plays as it always has
    std::vector<int32_t> introducedRooms;

    /// The room's opening view has been shown once already.
    bool IsIntroduced(int32_t room) const;
    void MarkIntroduced(int32_t room);

    static void DescribeFields(Engine::TypeBuilder<HelpData>& t);
};

}  // namespace OrvekGames::Data
