#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "harness/RoomTrial.h"

namespace Engine {
class InputScript;
class Resources;
}  // namespace Engine

namespace OrvekGames::Ghost {

class GhostPath;

/// What a recording asks for: the room, the input to replay into it and how the toy was set up.
struct GhostTake {
    std::string roomPath;  // "Levels/Room_04"
    int32_t skinNumber = 0;
    bool aimOnRelease = false;  // the aim guide was on: a drag shoots when the finger lifts
};

/// Records a ghost: plays the input headless in a runtime of its own (the room and the toy built as
/// the room trial builds them, over the content the game has loaded), and writes down after every
/// frame where each drawn piece of the toy and each ring of its arms went. The game's own runtime is
/// not touched. A room replay takes a few tens of milliseconds.
class GhostRecorder {
public:
    /// Frames recorded past the input's last event (the last swing may take a while to reach the friend).
    static constexpr int64_t kFramesAfterLastEvent = 60 * 12;
    /// The longest recording, whatever the input says.
    static constexpr int64_t kMostFrames = 60 * 120;

    /// The path of `script` played into `take`'s room; `result` says how the replay ended. Null with
    /// the reason when the room or the toy does not load.
    static std::unique_ptr<GhostPath> Record(const std::shared_ptr<Engine::Resources>& resources, const GhostTake& take,
                                             const Engine::InputScript& script, GamePlay::RoomTrialResult& result,
                                             std::string& error);
};

}  // namespace OrvekGames::Ghost
