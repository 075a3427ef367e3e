#pragma once

#include <string>

#include "platform/device/Clock.h"

namespace OrvekGames::Analytics {

/// Who the user is, attached to every event: the stored user id and the day the user was first seen
/// (time of day 00:00).
struct DefaultParams {
    std::string userId;
    Engine::UtcDateTime userCreated;
};

}  // namespace OrvekGames::Analytics
