#pragma once

namespace Engine {

/// What the last rendered frame cost: draw calls, triangles, particles and GPU uploads.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int particles = 0;
    int culled = 0;         // renderers outside the view
    int shadowCasters = 0;  // draws into the shadow map
    int meshUploads = 0;    // whole meshes sent (new or re-shaped)
    int vertexUpdates = 0;  // in-place vertex rewrites sent
};

}  // namespace Engine
