#pragma once

#include "platform/render/RenderQuality.h"

namespace Engine {

/// Chooses the quality tier and the 3D scene's render scale from measured frame times, so a weak
/// device keeps its frame rate and a strong one keeps its looks. It smooths the frame times, steps
/// down when frames run long and up when they leave room, with a dead band between the two and a
/// wait after every change so that it never hunts back and forth.
///
/// Its steps, best first: high, medium, low, low without its smoothed edges, low without its
/// shadows as well, and only then the low tier below the window's resolution. A blurred picture
/// costs a player more than a missing shadow, so the scale goes last.
class RenderScaleController {
public:
    static constexpr double kDefaultBudget = 1.0 / 60.0;
    static constexpr float kScaleStep = 0.05f;

    explicit RenderScaleController(const QualityRequest& request = {}, double frameBudget = kDefaultBudget);

    /// One frame's busy time in seconds (its work, not its wait for the next frame); true when the
    /// settings or the scale changed.
    bool AddFrameTime(double seconds);

    QualityTier Tier() const { return settings_.tier; }
    float Scale() const { return scale_; }
    /// What the current step draws with: its tier's settings less what it has given up.
    const TierSettings& Settings() const { return settings_.draw; }
    /// The smoothed frame time.
    double Smoothed() const { return smoothed_; }

private:
    struct Step {
        QualityTier tier;
        TierSettings draw;
    };
    static constexpr int kSteps = 5;
    static Step StepSettings(int step);

    bool Lower();
    bool Raise();
    /// Whether the request lets the controller go to `step`.
    bool Allowed(int step) const;
    /// Roomy frames needed before the next raise: a step that has proved too slow before must wait
    /// longer each time, so the controller does not flip between two steps.
    int RoomyFramesNeeded() const;
    void SetStep(int step);

    QualityRequest request_;
    double budget_;
    int step_;
    Step settings_;
    float scale_;
    double smoothed_ = 0.0;
    int samples_ = 0;         // frames since the last change (the smoothing restarts there)
    int slowFrames_ = 0;      // in a row above the upper edge of the dead band
    int roomyFrames_ = 0;     // in a row below its lower edge
    int drops_[kSteps] = {};  // times each step was left for being too slow
};

}  // namespace Engine
