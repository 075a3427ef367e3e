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

float Clamp(float value, float lo, float hi) { return std::min(std::max(value, lo), hi); }

// A tier lower and a tier higher than `tier` (the same tier at the ends).
QualityTier Below(QualityTier tier) { return tier == QualityTier::High ? QualityTier::Medium : QualityTier::Low; }
QualityTier Above(QualityTier tier) { return tier == QualityTier::Low ? QualityTier::Medium : QualityTier::High; }

// Left to itself it starts low at full size (drawn straight into the window, no offscreen buffers,
// the cheapest shaders): a weak device only lowers the scale, and a strong one climbs to high within
// a few seconds, as roomy frames raise the scale in big steps.
QualityTier StartTier(const QualityRequest& request) {
    return request.tierForced ? request.tier : QualityTier::Low;
}

}  // namespace

RenderScaleController::RenderScaleController(const QualityRequest& request, double frameBudget)
    : request_(request), budget_(frameBudget), tier_(StartTier(request)), settings_(SettingsOf(tier_)) {
    scale_ = request.forcedScale > 0.0f ? Clamp(request.forcedScale, 0.25f, 1.0f) : settings_.maxScale;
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

int RenderScaleController::RoomyFramesNeeded() const {
    const bool tierNext = request_.forcedScale > 0.0f || scale_ >= settings_.maxScale - 1e-4f;
    if (!tierNext || tier_ == QualityTier::High) return kRoomyFrames;
    return kRoomyFrames << std::min(drops_[static_cast<int>(Above(tier_))], 4);
}

bool RenderScaleController::Lower() {
    slowFrames_ = 0;
    const bool scaleFree = request_.forcedScale <= 0.0f;
    if (scaleFree && scale_ > settings_.minScale + 1e-4f) {
        // About 70 % of a frame grows with the pixel count, so the scale goes by the square root
        // of the overrun, at least one step.
        const double ratio = std::sqrt(budget_ / smoothed_);
        const float wanted = std::min(scale_ - kScaleStep, static_cast<float>(scale_ * ratio));
        scale_ = Clamp(std::floor(wanted / kScaleStep + 0.5f) * kScaleStep, settings_.minScale, settings_.maxScale);
        samples_ = 0;
        return true;
    }
    if (request_.tierForced || tier_ == QualityTier::Low) return false;
    // The next tier down sheds fixed costs (multisampling, shadow taps): start it at its full size.
    ++drops_[static_cast<int>(tier_)];
    SetTier(Below(tier_), scaleFree ? SettingsOf(Below(tier_)).maxScale : scale_);
    return true;
}

bool RenderScaleController::Raise() {
    roomyFrames_ = 0;
    const bool scaleFree = request_.forcedScale <= 0.0f;
    if (scaleFree && scale_ < settings_.maxScale - 1e-4f) {
        // Frames well inside the budget grow the scale by as much as the room allows (kept a tenth short).
        const double ratio = std::sqrt(budget_ * 0.9 / std::max(smoothed_, 1e-6));
        const float wanted = std::max(scale_ + kScaleStep, static_cast<float>(scale_ * ratio));
        scale_ = Clamp(std::floor(wanted / kScaleStep) * kScaleStep, settings_.minScale, settings_.maxScale);
        samples_ = 0;
        return true;
    }
    if (request_.tierForced || tier_ == QualityTier::High) return false;
    // A tier up costs more at once: start it at its smallest size and let it grow.
    SetTier(Above(tier_), scaleFree ? SettingsOf(Above(tier_)).minScale : scale_);
    return true;
}

void RenderScaleController::SetTier(QualityTier tier, float scale) {
    tier_ = tier;
    settings_ = SettingsOf(tier);
    scale_ = request_.forcedScale > 0.0f ? scale : Clamp(scale, settings_.minScale, settings_.maxScale);
    samples_ = 0;
    slowFrames_ = 0;
    roomyFrames_ = 0;
}

}  // namespace Engine
