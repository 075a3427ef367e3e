#pragma once

#include "tutorial/ITutorialsHand.h"

namespace OrvekGames::Tutorial {

/// The hand visual placed in content files: the root of the hand template carries one.
class TutorialsHand final : public ITutorialsHand {};

}  // namespace OrvekGames::Tutorial
