#pragma once

#include <cstddef>
#include <cstdint>

#include "data/BestRunData.h"
#include "platform/math/Vec2.h"

namespace Engine {
class Input;
}

namespace OrvekGames::Ghost {

/// Writes down the player's finger from PLAY to the end of the room, as a best run keeps it: each
/// press, move and release stamped with the frame of the room's clock it fell on (a paused game adds
/// none). Presses the UI took (the pause button, its panel) are left out, as the room never saw them.
/// Room for the touches is made once; a run with more than that is not kept.
class RunCapture {
public:
    static constexpr size_t kMostTouches = 4096;

    RunCapture();
    /// Starts a run on a screen of `screen` pixels; PLAY was released at `playTap`.
    void Start(Engine::Vec2 screen, Engine::Vec2 playTap, double frameTime);
    /// Takes this frame's pointer events; `roomTime` is the room's clock after the frame. Allocates
    /// nothing.
    void CaptureFrame(const Engine::Input& input, float roomTime);
    void Stop() { running = false; }
    bool Running() const { return running; }
    /// Every touch fitted in the room made for them.
    bool Complete() const { return !overflowed; }
    /// The run as a record (its stars, time, skin and aim guide are the caller's).
    const Data::BestRunData& Run() const { return run; }

private:
    void Add(int32_t frame, int32_t kind, Engine::Vec2 position);

    Data::BestRunData run;
    double frameTime = 1.0 / 60.0;
    bool running = false;
    bool overflowed = false;
    bool pressed = false;
    int32_t lastDown = 0;  // the frames of the last press and release kept
    int32_t lastUp = 0;
};

}  // namespace OrvekGames::Ghost
