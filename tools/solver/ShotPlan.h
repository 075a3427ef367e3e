#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/InputScript.h"

namespace Solver {

/// One drag of a plan: when it starts and which way it aims (degrees, 0 along world +X, 90 up).
struct Shot {
    int64_t frame = 0;
    float angle = 0.0f;
};

/// A candidate solution: the tap on the start button, then drags in frame order. It turns into the
/// input script the game and the room tests replay.
struct ShotPlan {
    static constexpr int64_t kStartTapFrame = 30;  // half a second on the start screen
    // A drag as a thumb makes it: pressed, moved over three frames, let go on the fourth; the next
    // press at least ten frames after that release (no thumb flicks twice in a sixth of a second).
    static constexpr int kDragFrames = 3;
    static constexpr int64_t kRestFrames = 10;
    static constexpr float kDragLength = 150.0f;  // pixels
    static constexpr float kPressX = 540.0f;      // where drags press: the middle of the screen
    static constexpr float kPressY = 1100.0f;
    static constexpr float kStartX = 540.0f;  // the start button (pixels from the bottom left)
    static constexpr float kStartY = 560.0f;

    std::vector<Shot> shots;

    /// Earliest frame a drag may start: after the start tap has been let go.
    static int64_t FirstShotFrame() { return kStartTapFrame + 10; }
    /// Frames from a drag's press to the earliest press of the next: the drag itself and the rest.
    static int64_t DragSpan() { return kDragFrames + 1 + kRestFrames; }

    /// Sorts the shots and pushes apart any that would overlap.
    void Normalise();
    Engine::InputScript ToScript() const;
    /// The drags of a script as a plan: each press's frame and the aim of its first move (the aim
    /// the controls take), normalised to the plan's drag shape.
    static ShotPlan FromScript(const Engine::InputScript& script);
    /// The plan without the drags pressed after `endFrame` (the room's end): in the game they would
    /// land on the victory screen.
    ShotPlan EndingAt(int64_t endFrame) const;
    int64_t LastFrame() const { return shots.empty() ? kStartTapFrame : shots.back().frame + DragSpan(); }
};

}  // namespace Solver
