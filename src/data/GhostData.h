#pragma once

#include "platform/reflect/Reflect.h"

namespace OrvekGames::Data {

/// The ghosts' switch, saved under "GhostKey" apart from the settings: whether the ghost of the best
/// run of a room plays beside the player. "Show me" is asked for, so it needs no switch.
class GhostData {
public:
    bool bestRunGhostIsOn = true;

    static void DescribeFields(Engine::TypeBuilder<GhostData>& t);
};

}  // namespace OrvekGames::Data
