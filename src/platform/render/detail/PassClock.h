#pragma once

namespace Engine::detail {

/// Splits a frame's process CPU between its steps when switched on: each lap waits for the GPU to
/// finish what was asked of it, then adds the CPU spent since the last lap to the step's figure.
/// Switched off (the game), a lap does nothing.
class PassClock {
public:
    void SetOn(bool on) { on_ = on; }
    bool On() const { return on_; }
    /// Starts the first lap.
    void Start();
    /// Ends a lap, adding its milliseconds to `into`.
    void Lap(double& into);

private:
    bool on_ = false;
    double last_ = 0.0;
};

}  // namespace Engine::detail
