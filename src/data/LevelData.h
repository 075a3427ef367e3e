#pragma once

#include <cstdint>

#include "platform/reflect/Reflect.h"

namespace OrvekGames::Data {

/// The progress record, saved under "LevelKey": the room a plain scene load plays.
class LevelData {
public:
    int32_t number = 1;    // from 1 to the configured number of rooms
    int32_t maxStars = 0;  // star pickups in the room last loaded

    static void DescribeFields(Engine::TypeBuilder<LevelData>& t);
};

}  // namespace OrvekGames::Data
