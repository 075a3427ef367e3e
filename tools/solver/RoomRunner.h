#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ShotPlan.h"
#include "harness/RoomTrial.h"

namespace Engine {
class Resources;
}

namespace Solver {

/// How one plan fared in its room.
struct TrialScore {
    OrvekGames::GamePlay::RoomTrialResult result;
    float closest = 1e9f;      // nearest the body came to the friend
    int worked = 0;            // the room's mechanisms worked on the way: mines taken and set, walls, buttons, levers
    double score = 0.0;        // higher is better: wins first, then stars, then speed; else mechanisms worked, nearness
    bool robust = false;       // the win and its stars survive nudged aims (judged only for contenders)
    int extraShots = 0;        // aims the controls fired beyond one a drag (the re-arm timer's second shot)
    float handWinRate = 0.0f;  // share of shaken replays won (judged only for contenders)

    bool Won() const { return result.outcome == OrvekGames::GamePlay::RoomOutcome::Won; }
};

/// Plays plans in one room, each in a fresh runtime, exactly as the room tests replay them. The room's
/// files are read once: every runtime shares one resource cache, and none has sound.
class RoomRunner {
public:
    static constexpr int64_t kSettleFrames = 240;  // after the last drag, the swing may still arrive
    static constexpr float kFallLine = -150.0f;    // a body this far down will not come back

    RoomRunner(std::string assetsRoot, std::string roomPath, uint32_t seed);

    /// Plays `plan`; false with the reason when the room cannot be built.
    bool Run(const ShotPlan& plan, TrialScore& out, std::string& error) const;
    /// Plays `script` until `lastFrame` (or the room has ended, or the body has fallen out of it).
    bool Run(const Engine::InputScript& script, int64_t lastFrame, TrialScore& out, std::string& error) const;
    const std::string& RoomPath() const { return roomPath; }

private:
    std::string assetsRoot;
    std::string roomPath;
    uint32_t seed;
    std::shared_ptr<Engine::Resources> resources;
};

}  // namespace Solver
