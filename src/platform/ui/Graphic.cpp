/*
 * Works out a graphic's final colour and turns a rectangle in node space into one textured quad.
 * EmitRect builds three arrays for positions, texture coordinates and shape coordinates; they
 * share one corner order, starting at the minimum corner and going by way of maximum y, so
 * reordering one means reordering all.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/UiDrawList.h"

namespace Engine {

void Graphic::DescribeFields(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

Rgba Graphic::DrawColor(float groupAlpha) const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a * groupAlpha};
}

void Graphic::EmitRect(UiDrawList& out, const UiEmitContext& context, const UiRect& area, const UiRect& uv,
                       const UiQuadStyle& style) {
    const Vec2 corners[4] = {
        context.toPixels.Apply({area.XMin(), area.YMin()}), context.toPixels.Apply({area.XMin(), area.YMax()}),
        context.toPixels.Apply({area.XMax(), area.YMax()}), context.toPixels.Apply({area.XMax(), area.YMin()})};
    const Vec2 uvs[4] = {{uv.XMin(), uv.YMin()}, {uv.XMin(), uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.YMin()}};
    // Shape coordinates: from the area's centre, in pixels along the node's own axes.
    const float sx = context.toPixels.ScaleX();
    const float sy = context.toPixels.ScaleY();
    // Scaled but neither rotated nor moved: a 100 by 40 area at scale 2 gives halves of 100 and
    // 40.
    const Vec2 half{area.width * 0.5f * sx, area.height * 0.5f * sy};
    const Vec2 shape[4] = {{-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}};
    out.AddQuad(corners, uvs, shape, style);
}

}  // namespace Engine
