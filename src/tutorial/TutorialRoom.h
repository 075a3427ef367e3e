#pragma once

#include <cstdint>

#include "platform/reflect/Asset.h"
#include "platform/scene/Template.h"

namespace Engine {
class SceneNode;
}

namespace OrvekGames::Tutorial {

class StartTutorialState;

/// What the tutorial steps ask of the loaded room and of the tutorial's visuals.
class TutorialRoom {
public:
    TutorialRoom() = delete;

    /// The number of the room the step's referee plays, or 0 when no room is loaded.
    static int32_t Number(const StartTutorialState& state);
    /// The room's tutorial target at `index`; null, with a warning naming `step`, when the room
    /// does not name it (the step then stays dormant).
    static Engine::SceneNode* Target(const StartTutorialState& state, size_t index, const char* step);
    /// A copy of `arrow` under the tutorial's visuals, at their position with no turn; null, with a
    /// warning naming `step`, when the visuals or the template are missing.
    static Engine::SceneNode* ShowArrow(const StartTutorialState& state, const Engine::Asset<Engine::Template>& arrow,
                                        const char* step);
};

}  // namespace OrvekGames::Tutorial
