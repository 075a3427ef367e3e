#include "platform/render/RenderScaleController.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Frames too long by 5 % for a third of a second lower the quality; frames shorter than 70 % of
// the budget for two seconds raise it. Between the two nothing changes.
constexpr double kSlowShare = 1.05;
constexpr double kRoomyShare = 0.70;
constexpr int kSlowFrames = 20;
constexpr int kRoomyFrames = 120;
// The first frames after a change still carry the old cost (and the new one's first uploads).
constexpr int kSettleFrames = 10;
constexpr double kSmoothing = 0.15;
constexpr int kHighStep = 0;
constexpr int kLowStep = 2;  // the low tier with everything it has

float Clamp(float value, float lo, float hi) { return std::min(std::max(value, lo), hi); }

// Left to itself it starts on the low tier at full size (the cheapest shaders): a weak device
// only gives up extras and then scale, and a strong one climbs to high within a few seconds.
int StartStep(const QualityRequest& request) {
    return request.tierForced ? static_cast<int>(QualityTier::High) - static_cast<int>(request.tier) : kLowStep;
}

}  // namespace

RenderScaleController::Step RenderScaleController::StepSettings(int step) {
    const QualityTier tier = step <= kHighStep ? QualityTier::High : step == 1 ? QualityTier::Medium
                                                                               : QualityTier::Low;
    Step s{tier, SettingsOf(tier)};
    if (step > kLowStep) s.draw.smoothEdges = false;
    if (step > kLowStep + 1) s.draw.shadows = false;
    return s;
}

RenderScaleController::RenderScaleController(const QualityRequest& request, double frameBudget)
    : request_(request), budget_(frameBudget), step_(StartStep(request)), settings_(StepSettings(step_)) {
    scale_ = request.forcedScale > 0.0f ? Clamp(request.forcedScale, 0.25f, 1.0f) : settings_.draw.maxScale;
}

bool RenderScaleController::AddFrameTime(double seconds) {
    if (!(seconds > 0.0)) return false;
    ++samples_;
    if (samples_ <= kSettleFrames) {
        smoothed_ = seconds;
        return false;
    }
    smoothed_ += (seconds - smoothed_) * kSmoothing;
    slowFrames_ = smoothed_ > budget_ * kSlowShare ? slowFrames_ + 1 : 0;
    roomyFrames_ = smoothed_ < budget_ * kRoomyShare ? roomyFrames_ + 1 : 0;
    if (slowFrames_ >= kSlowFrames) return Lower();
    if (roomyFrames_ >= RoomyFramesNeeded()) return Raise();
    return false;
}

bool RenderScaleController::Allowed(int step) const {
    if (step < 0 || step >= kSteps) return false;
    if (!request_.tierForced) return true;
    // A forced tier may still give up its extras, unless the scale is forced too (a fixed setting).
    if (request_.forcedScale > 0.0f) return step == StartStep(request_);
    return StepSettings(step).tier == request_.tier;
}

int RenderScaleController::RoomyFramesNeeded() const {
    const bool scaleFull = request_.forcedScale > 0.0f || scale_ >= settings_.draw.maxScale - 1e-4f;
    if (!scaleFull || !Allowed(step_ - 1)) return kRoomyFrames;
    return kRoomyFrames << std::min(drops_[step_ - 1], 4);
}

bool RenderScaleController::Lower() {
    slowFrames_ = 0;
    if (Allowed(step_ + 1)) {
        ++drops_[step_];
        SetStep(step_ + 1);
        return true;
    }
    if (request_.forcedScale > 0.0f || scale_ <= settings_.draw.minScale + 1e-4f) return false;
    // About 70 % of a frame grows with the pixel count, so the scale goes by the square root of the
    // overrun, at least one step.
    const double ratio = std::sqrt(budget_ / smoothed_);
    const float wanted = std::min(scale_ - kScaleStep, static_cast<float>(scale_ * ratio));
    scale_ = Clamp(std::floor(wanted / kScaleStep + 0.5f) * kScaleStep, settings_.draw.minScale,
                   settings_.draw.maxScale);
    samples_ = 0;
    return true;
}

bool RenderScaleController::Raise() {
    roomyFrames_ = 0;
    if (request_.forcedScale <= 0.0f && scale_ < settings_.draw.maxScale - 1e-4f) {
        // Frames well inside the budget grow the scale by as much as the room allows (kept a tenth short).
        const double ratio = std::sqrt(budget_ * 0.9 / std::max(smoothed_, 1e-6));
        const float wanted = std::max(scale_ + kScaleStep, static_cast<float>(scale_ * ratio));
        scale_ = Clamp(std::floor(wanted / kScaleStep) * kScaleStep, settings_.draw.minScale, settings_.draw.maxScale);
        samples_ = 0;
        return true;
    }
    if (!Allowed(step_ - 1)) return false;
    SetStep(step_ - 1);
    return true;
}

void RenderScaleController::SetStep(int step) {
    step_ = step;
    settings_ = StepSettings(step);
    // Every step but the last of the low tier draws at the window's size.
    if (request_.forcedScale <= 0.0f) scale_ = settings_.draw.maxScale;
    samples_ = 0;
    slowFrames_ = 0;
    roomyFrames_ = 0;
}

}  // namespace Engine
