#pragma once

#include <cstdint>

namespace Engine {

/// The game's clocks: frame time (scaled, capped), the fixed physics step and real time.
/// Inside a fixed step DeltaTime() is the fixed step and Time() the fixed-step time.
class FrameClock {
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaxFrameTime = 1.0 / 3.0;

    float DeltaTime() const { return static_cast<float>(inFixedStep_ ? kFixedStep : deltaTime_); }
    float Time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    double TimeExact() const { return inFixedStep_ ? fixedTime_ : time_; }
    float FixedDeltaTime() const { return static_cast<float>(kFixedStep); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    /// Seconds of real time since start; in headless runs it advances with the frames so that
    /// runs repeat exactly.
    double RealTime() const { return realTime_; }
    int64_t FrameCount() const { return frameCount_; }
    float TimeScale() const { return static_cast<float>(timeScale_); }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    /// Starts a frame that took `realElapsed` seconds; `realNow` is the real clock's reading.
    void BeginFrame(double realElapsed, double realNow);
    /// True while another fixed step is due this frame; advances the fixed clock when it is.
    bool NextFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }
    /// A scene loaded in a running process starts on a whole fixed step, as the first one does: the part
    /// of a step the last scene had gathered is dropped, so the moment of a restart cannot shift the new
    /// room's steps against its frames.
    void DropPartialFixedStep() { fixedTime_ = time_; }

private:
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double time_ = 0;
    double fixedTime_ = 0;
    double realTime_ = 0;
    double timeScale_ = 1;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace Engine
