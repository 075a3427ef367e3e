#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/ui/UiRect.h"

namespace Engine {

class UiAtlasPage;

/// How the UI shader colours a quad.
enum class UiShade : uint8_t {
    Solid = 0,        // the tint alone
    Texture = 1,      // the atlas colour times the tint
    Distance = 2,     // a distance field in the atlas alpha: the tint inside, an optional outline around it
    RoundedRect = 3,  // a rounded rectangle computed in the shader from the shape coordinates
};

/// One corner of a UI quad as the GPU reads it.
struct UiVertex {
    float x, y;                   // framebuffer pixels, origin at the bottom-left
    float u, v;                   // atlas coordinates
    uint8_t color[4];             // tint, straight alpha
    uint8_t outline[4];           // outline colour (distance shading)
    float shapeX, shapeY;         // position from the shape's centre, pixels (rounded rects)
    float halfWidth, halfHeight;  // the shape's half size, pixels
    float shade;                  // a UiShade
    float param;                  // rounded rects: corner radius in pixels; distance: outline width (field units)
    float clip[4];                // the clip rect in framebuffer pixels: min x, min y, max x, max y
};

/// A run of triangles drawn with one atlas page: one draw call.
struct UiBatch {
    const UiAtlasPage* page = nullptr;  // null: nothing in it samples the atlas
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int pageWidth = 0;  // the page's width when the batch took it, against which its coordinates were taken
};

struct UiQuadStyle {
    UiShade shade = UiShade::Solid;
    const UiAtlasPage* page = nullptr;
    Rgba color;
    Rgba outlineColor = Rgba::Clear();
    float param = 0.0f;
    Vec2 halfSize;  // rounded rects: half the shape's size in pixels
};

/// The UI of one frame as triangles, in drawing order, split into batches where the atlas page changes.
/// Quads wholly outside the current clip rect are dropped; the rest carry the clip rect so the shader
/// cuts them exactly. Building allocates only while the buffers grow to their working size.
class UiDrawList {
public:
    void Clear();
    /// The clip rect (framebuffer pixels) for the quads that follow; the whole target to begin with.
    void SetClip(const UiRect& clip) { clip_ = clip; }
    const UiRect& Clip() const { return clip_; }

    /// Adds a quad given by its corners (lower-left, upper-left, upper-right, lower-right) in framebuffer
    /// pixels, with texture coordinates and shape coordinates (see UiVertex) for each corner.
    void AddQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], const Vec2 (&shape)[4], const UiQuadStyle& style);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<UiBatch>& Batches() const { return batches_; }
    int QuadCount() const { return static_cast<int>(indices_.size() / 6); }
    /// Quads dropped this frame because they lay outside their clip rect.
    int CulledCount() const { return culled_; }
    /// True when an atlas page has grown since some of its quads were added: their texture coordinates
    /// were taken on the smaller page and now point elsewhere (a picture first drawn late in a frame
    /// can make its page grow).
    bool PageGrewSinceAdded() const;

private:
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiBatch> batches_;
    UiRect clip_{-1e9f, -1e9f, 2e9f, 2e9f};
    int culled_ = 0;
};

}  // namespace Engine
