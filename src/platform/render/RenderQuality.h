#pragma once

#include <string>

namespace Engine {

/// How much the renderer spends on a frame. Each tier trades looks for speed on a weaker device.
enum class QualityTier { Low,
                         Medium,
                         High };

/// What one tier draws with.
struct TierSettings {
    int msaaSamples = 0;        // multisampling of the 3D scene's target (0: none)
    int shadowMapSize = 0;      // texels a side of the light's depth map
    bool softShadows = true;    // four filtered taps per pixel (one on the low tier)
    bool shadows = true;        // the light casts shadows at all
    bool smoothEdges = false;   // one edge-smoothing pass over the picture (instead of multisampling)
    bool pixelLighting = true;  // light per pixel (the low tier lights at the vertices)
    float minScale = 1.0f;      // the 3D scene's resolution, as a share of the window's, at least ...
    float maxScale = 1.0f;      // ... and at most
};

/// The settings of a tier: high has 4x multisampling and soft 1024 shadows; medium trades the
/// multisampling for the edge-smoothing pass; low lights at the vertices, with single-tap 512
/// shadows and smoothed edges,
/// and is the only tier that may draw the scene below the window's size (down to half), once it
/// has given up its smoothing and its shadows (the controller's last steps before the scale).
TierSettings SettingsOf(QualityTier tier);
const char* TierName(QualityTier tier);
/// "low", "medium" or "high"; false for anything else.
bool ParseQualityTier(const std::string& text, QualityTier& tier);

/// The quality a run asks for: automatic from measured frame times unless a tier or a render
/// scale is forced (--quality, --render-scale).
struct QualityRequest {
    bool tierForced = false;
    QualityTier tier = QualityTier::High;  // when forced; left alone, the controller starts at medium
    float forcedScale = 0.0f;              // 0: chosen by the controller within the tier's range
};

}  // namespace Engine
