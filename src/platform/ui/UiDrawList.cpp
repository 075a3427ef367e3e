/*
 * Collects quads as vertices and indices and groups them into batches by atlas page. AddQuad drops
 * what cannot be seen, then joins the open batch or starts another, and copies style and clip into
 * each vertex, so quads that differ only in those still share a batch. Only the last batch is ever
 * extended, which keeps the drawing order.
 */
#include "platform/ui/UiDrawList.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/ui/UiAtlas.h"

namespace Engine {

namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    // Spans -1e9 to 1e9 on both axes, so in practice nothing is clipped until a clip is set.
    clip_ = {-1e9f, -1e9f, 2e9f, 2e9f};
    culled_ = 0;
}

void UiDrawList::AddQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], const Vec2 (&shape)[4],
                         const UiQuadStyle& style) {
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = Vec2::Min(lo, c);
        hi = Vec2::Max(hi, c);
    }
    // The test uses the quad's axis-aligned bounds, so a rotated quad can pass it with no part
    // inside the clip.
    if (!clip_.Overlaps(UiRect::MinMax(lo, hi)) || style.color.a <= 0.0f) {
        ++culled_;
        return;
    }

    // Quads that sample nothing join whatever batch is open; a textured quad opens a new one when the page differs.
    const bool samples = style.shade == UiShade::Texture || style.shade == UiShade::Distance;
    if (batches_.empty() || (samples && batches_.back().page && batches_.back().page != style.page)) {
        batches_.push_back({samples ? style.page : nullptr, static_cast<uint32_t>(indices_.size()), 0,
                            samples && style.page ? style.page->Width() : 0});
    } else if (samples && !batches_.back().page) {
        // The open batch held only quads without a texture, so it can take this page. A solid
        // quad, a sprite on page A and another solid quad make one batch; a glyph on page B then
        // opens a second.
        batches_.back().page = style.page;
        batches_.back().pageWidth = style.page ? style.page->Width() : 0;
    }

    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    UiVertex vertex{};
    vertex.color[0] = ToByte(style.color.r);
    vertex.color[1] = ToByte(style.color.g);
    vertex.color[2] = ToByte(style.color.b);
    vertex.color[3] = ToByte(style.color.a);
    vertex.outline[0] = ToByte(style.outlineColor.r);
    vertex.outline[1] = ToByte(style.outlineColor.g);
    vertex.outline[2] = ToByte(style.outlineColor.b);
    vertex.outline[3] = ToByte(style.outlineColor.a);
    vertex.halfWidth = style.halfSize.x;
    vertex.halfHeight = style.halfSize.y;
    vertex.shade = static_cast<float>(style.shade);
    vertex.param = style.param;
    vertex.clip[0] = clip_.XMin();
    vertex.clip[1] = clip_.YMin();
    vertex.clip[2] = clip_.XMax();
    vertex.clip[3] = clip_.YMax();
    for (int i = 0; i < 4; ++i) {
        vertex.x = corners[i].x;
        vertex.y = corners[i].y;
        vertex.u = uv[i].x;
        vertex.v = uv[i].y;
        vertex.shapeX = shape[i].x;
        vertex.shapeY = shape[i].y;
        vertices_.push_back(vertex);
    }
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must be given in
    // order around the quad.
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    batches_.back().indexCount += 6;
}

// True means that texture coordinates in the list may have been worked out for a smaller page. The
// width is recorded when a page joins a batch, so growth between two quads of one batch is noticed
// too.
bool UiDrawList::PageGrewSinceAdded() const {
    // Pages only ever double, so a width that changed says it all.
    for (const UiBatch& batch : batches_) {
        if (batch.page && batch.page->Width() != batch.pageWidth) return true;
    }
    return false;
}

}  // namespace Engine
