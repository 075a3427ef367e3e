#pragma once

#include "platform/scene/Component.h"

namespace OrvekGames::GamePlay {

/// A star pickup of a room; the room load counts the active ones as the room's star total.
///
/// Minimal form: a marker only; the pickup behaviour, effect and hiding are completed by the pickups work.
class StarManager : public Engine::Component {};

}  // namespace OrvekGames::GamePlay
