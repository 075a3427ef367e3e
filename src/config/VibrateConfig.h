#pragma once

#include <cstdint>

#include "platform/reflect/Reflect.h"

namespace OrvekGames {

/// Vibration lengths in milliseconds, authored in Configs/VibrateConfig.
class VibrateConfig {
public:
    int32_t lightClicks = 0;    // arm feedback for a far hit point while not attached
    int32_t defaultClicks = 0;  // the player taking damage, when vibration is on
    int32_t strongClicks = 0;   // a room won or lost; arm feedback while attached to a body

    static void DescribeFields(Engine::TypeBuilder<VibrateConfig>& t);
};

}  // namespace OrvekGames
