/*
 * Turns a list of timed aims into the input events that perform them, and back again. ToScript
 * writes the shots as they stand, so code that edits frames or angles calls Normalise first, as
 * FromScript does before it returns.
 */
#include "ShotPlan.h"

#include "HandNoise.h"

#include <algorithm>
#include <cmath>

namespace Solver {

void ShotPlan::Normalise() {
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.frame < b.frame; });
    int64_t earliest = FirstShotFrame();
    for (Shot& shot : shots) {
        // The span is 3 + 1 + 10 = 14 frames and the first start 40, so shots at 30, 45 and 60
        // move to 40, 54 and 68.
        shot.frame = std::max(shot.frame, earliest);
        earliest = shot.frame + DragSpan();
        // The first fmod keeps the sign, so -30 stays -30; adding 360 and reducing again gives
        // 330.
        shot.angle = std::fmod(std::fmod(shot.angle, 360.0f) + 360.0f, 360.0f);
    }
}

Engine::InputScript ShotPlan::ToScript() const {
    Engine::InputScript script;
    script.frameTime = Engine::InputScript::kDefaultFrameTime;
    Engine::InputScriptEvent down;
    down.frame = kStartTapFrame;
    down.type = Engine::InputScriptEvent::Type::Down;
    down.position = {kStartX, kStartY};
    script.Add(down);
    Engine::InputScriptEvent up = down;
    up.frame = kStartTapFrame + 1;
    up.type = Engine::InputScriptEvent::Type::Up;
    script.Add(up);
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    for (const Shot& shot : shots) {
        const Engine::Vec2 aim = {std::cos(shot.angle * kDegrees), std::sin(shot.angle * kDegrees)};
        script.AddDrag(shot.frame, {kPressX, kPressY}, aim, kDragLength, kDragFrames);
    }
    return script;
}

ShotPlan ShotPlan::EndingAt(int64_t endFrame) const {
    ShotPlan ended = *this;
    // A negative end frame keeps every shot, and a shot pressed exactly on the end frame stays.
    if (endFrame >= 0) std::erase_if(ended.shots, [endFrame](const Shot& shot) { return shot.frame > endFrame; });
    return ended;
}

ShotPlan ShotPlan::FromScript(const Engine::InputScript& script) {
    ShotPlan plan;
    for (const ScriptDrag& drag : FindDrags(script)) {
        const Engine::InputScriptEvent& press = script.events[drag.press];
        const Engine::InputScriptEvent& first = script.events[drag.press + 1];
        const Engine::Vec2 moved = first.position - press.position;
        // The screen movement mirrors the aim's x (see InputScript::ScreenDirectionForAim).
        const float degrees = std::atan2(moved.y, -moved.x) * 180.0f / 3.14159265358979f;
        plan.shots.push_back({press.frame, degrees});
    }
    plan.Normalise();
    return plan;
}

}  // namespace Solver
