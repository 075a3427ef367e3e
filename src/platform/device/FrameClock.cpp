#include "platform/device/FrameClock.h"

#include <algorithm>

namespace Engine {

void FrameClock::BeginFrame(double realElapsed, double realNow) {
    unscaledDeltaTime_ = std::max(0.0, realElapsed);
    // A slow frame slows the game down instead of running unbounded catch-up steps.
    deltaTime_ = std::min(unscaledDeltaTime_ * timeScale_, kMaxFrameTime);
    time_ += deltaTime_;
    realTime_ = realNow;
    ++frameCount_;
}

bool FrameClock::NextFixedStep() {
    // Compare against the time reached so far; a tiny tolerance keeps 0.02-sized frames from
    // dropping a step to floating-point dust.
    if (time_ - fixedTime_ + 1e-9 < kFixedStep) {
        inFixedStep_ = false;
        return false;
    }
    fixedTime_ += kFixedStep;
    inFixedStep_ = true;
    return true;
}

}  // namespace Engine
