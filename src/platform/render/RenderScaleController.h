#pragma once

#include "platform/render/RenderQuality.h"

namespace Engine {

/// Chooses the quality tier and the 3D scene's render scale from measured frame times, so a weak
/// device keeps its frame rate and a strong one keeps its looks. It smooths the frame times, lowers
/// the scale (then the tier) when frames run long and raises it when they leave room, with a
/// dead band between the two and a wait after every change so that it never hunts back and forth.
class RenderScaleController {
public:
    static constexpr double kDefaultBudget = 1.0 / 60.0;
    static constexpr float kScaleStep = 0.05f;

    explicit RenderScaleController(const QualityRequest& request = {}, double frameBudget = kDefaultBudget);

    /// One frame's busy time in seconds (its work, not its wait for the next frame); true when the
    /// tier or the scale changed.
    bool AddFrameTime(double seconds);

    QualityTier Tier() const { return tier_; }
    float Scale() const { return scale_; }
    const TierSettings& Settings() const { return settings_; }
    /// The smoothed frame time.
    double Smoothed() const { return smoothed_; }

private:
    bool Lower();
    bool Raise();
    /// Roomy frames needed before the next raise: a tier that has proved too slow before must wait
    /// longer each time, so the controller does not flip between two tiers.
    int RoomyFramesNeeded() const;
    void SetTier(QualityTier tier, float scale);

    QualityRequest request_;
    double budget_;
    QualityTier tier_;
    TierSettings settings_;
    float scale_;
    double smoothed_ = 0.0;
    int samples_ = 0;      // frames since the last change (the smoothing restarts there)
    int slowFrames_ = 0;   // in a row above the upper edge of the dead band
    int roomyFrames_ = 0;  // in a row below its lower edge
    int drops_[3] = {};    // times each tier was left for being too slow
};

}  // namespace Engine
