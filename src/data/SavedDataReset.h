#pragma once

#include "platform/tasks/TimedTask.h"

namespace Engine {
class Runtime;
}

namespace OrvekGames::Data {

/// Wipes the player's saved data, so the next start-up begins as after a fresh installation.
class SavedDataReset {
public:
    SavedDataReset() = delete;

    /// Deletes every key of the preference store and forgets the room chosen for the next load at once, waits 0.25 s, puts the empty store on disk,
    /// waits 0.25 s more and reloads the game scene. Start it on a component of the scene
    /// (`StartTask(SavedDataReset::Run(GetRuntime()))`); the screens guard it against a second press.
    static Engine::TimedTask Run(Engine::Runtime& runtime);
};

}  // namespace OrvekGames::Data
