/*
 * Maps each quality tier to its fixed drawing settings and its name, and parses names by comparing
 * them with TierName, so the spellings live in one place.
 */
#include "platform/render/RenderQuality.h"

namespace Engine {

TierSettings SettingsOf(QualityTier tier) {
    // The braces fill TierSettings by position, so its field order matters here.
    switch (tier) {
        case QualityTier::Low: return {0, 512, false, true, true, false, 0.5f, 1.0f};
        case QualityTier::Medium: return {0, 1024, true, true, true, true, 1.0f, 1.0f};
        case QualityTier::High: break;
    }
    return {4, 1024, true, true, false, true, 1.0f, 1.0f};
}

const char* TierName(QualityTier tier) {
    switch (tier) {
        case QualityTier::Low: return "low";
        case QualityTier::Medium: return "medium";
        case QualityTier::High: break;
    }
    return "high";
}

bool ParseQualityTier(const std::string& text, QualityTier& tier) {
    for (QualityTier candidate : {QualityTier::Low, QualityTier::Medium, QualityTier::High}) {
        if (text == TierName(candidate)) {
            tier = candidate;
            return true;
        }
    }
    // On failure the caller's tier stays unchanged.
    return false;
}

}  // namespace Engine
