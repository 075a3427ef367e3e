#pragma once

namespace Engine {

/// The CPU the whole process spent on each step of the last frame, in milliseconds, filled in only
/// when the presenter is asked to time them (a benchmark's breakdown): every step then ends by
/// waiting for the GPU, so a software rasterizer's work lands in the step that asked for it.
struct PassTimes {
    double collect = 0.0;      // the scene's renderers turned into draw lists
    double shadows = 0.0;      // the light's depth map
    double opaque = 0.0;       // opaque meshes
    double sky = 0.0;          // the sky behind them
    double transparent = 0.0;  // transparent meshes
    double particles = 0.0;
    double present = 0.0;  // an offscreen picture stretched or edge-smoothed onto the window
    double ui = 0.0;
};

/// What the last rendered frame cost: draw calls, triangles, particles and GPU uploads.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int particles = 0;
    int culled = 0;         // renderers outside the view
    int shadowCasters = 0;  // draws into the shadow map
    int meshUploads = 0;    // whole meshes sent (new or re-shaped)
    int vertexUpdates = 0;  // in-place vertex rewrites sent
    PassTimes passes;
};

}  // namespace Engine
