#pragma once

#include "data/IPlayerProfileManager.h"

namespace OrvekGames::Data {

/// The game's profile manager.
class GloobPlayerProfileManager final : public IPlayerProfileManager {};

}  // namespace OrvekGames::Data
