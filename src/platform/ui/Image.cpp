/*
 * Turns an image component into quads for the UI draw list. Emit picks the shading, asks
 * BuildQuads for corners in the image's own space, and maps them to pixels; BuildQuads leaves
 * slicing, filling and aspect fitting to ImageGeometry. Without a sprite, Emit skips BuildQuads
 * and draws the whole rect as a shape.
 */
#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace Engine {

JELLY_COMPONENT(Image, "Image");

void Image::DescribeFields(TypeBuilder<Image>& t) {
    t.Inherit<Graphic>();
    t.Field("sprite", &Image::sprite);
    // These numbers must match the order of the enumerators in Type and FillMethod.
    t.Enum("imageType", &Image::type, {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
    t.Enum("fillMethod", &Image::fillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("cornerRadius", &Image::cornerRadius);
    t.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

// DescribeFields exposes the member itself, past the clamp in SetFillAmount, so the range is
// enforced again here.
void Image::OnCreate() { fillAmount = Mathf::Clamp01(fillAmount); }

// An origin means a different side under each method: 1 is right for Horizontal but top for
// Vertical. The old value is therefore dropped, and a caller that wants another origin sets it
// after the method.
void Image::SetFillMethod(FillMethod value) {
    fillMethod = value;
    fillOrigin = 0;
}

void Image::SetFillAmount(float value) { fillAmount = Mathf::Clamp01(value); }

int Image::BuildQuads(const UiRect& rect, UiQuad (&out)[9]) const {
    const Sprite* picture = sprite.Get();
    if (!picture) {
        // A shape covers the whole rect; it samples nothing, so its texture coordinates stay zero.
        out[0] = UiQuad{};
        out[0].position[0] = {rect.XMin(), rect.YMin()};
        out[0].position[1] = {rect.XMin(), rect.YMax()};
        out[0].position[2] = {rect.XMax(), rect.YMax()};
        out[0].position[3] = {rect.XMax(), rect.YMin()};
        return 1;
    }
    const UiRect uv = picture->Uv();
    // The own rect starts at −pivot ⊙ size, so the pivot fraction is read back from it.
    const Vec2 pivotFraction{-rect.x / Mathf::Max(rect.width, 1e-6f), -rect.y / Mathf::Max(rect.height, 1e-6f)};
    // Sliced images keep the whole rect, because their middle is meant to stretch. For the others,
    // a rect with x = -50 and width 100 gives a pivot fraction of 0.5, which centres the fitted
    // picture.
    const UiRect area = preserveAspect && type != Type::Sliced
                            ? ImageGeometry::PreserveAspect(rect, picture->Size(), pivotFraction)
                            : rect;
    switch (type) {
        case Type::Sliced:
            // A sprite without a border has nothing to slice and falls through to the single quad
            // below.
            if (!picture->Border().IsZero()) {
                // A multiplier of 2 gives 0.5 units per pixel, so a 10 pixel border is 5 units
                // wide. The lower bound avoids dividing by zero.
                const float unitsPerPixel = 1.0f / Mathf::Max(pixelsPerUnitMultiplier, 1e-3f);
                return ImageGeometry::Sliced(area, uv, picture->Size(), picture->Border(), unitsPerPixel, out);
            }
            break;
        case Type::Filled: {
            // Filled takes an array of exactly four, so its quads are copied into the larger
            // output.
            UiQuad filled[4];
            const int count = ImageGeometry::Filled(area, uv, fillMethod, fillOrigin, fillClockwise, fillAmount, filled);
            for (int i = 0; i < count; ++i) out[i] = filled[i];
            return count;
        }
        case Type::Simple: break;
    }
    out[0].position[0] = {area.XMin(), area.YMin()};
    out[0].position[1] = {area.XMin(), area.YMax()};
    out[0].position[2] = {area.XMax(), area.YMax()};
    out[0].position[3] = {area.XMax(), area.YMin()};
    out[0].uv[0] = {uv.XMin(), uv.YMin()};
    out[0].uv[1] = {uv.XMin(), uv.YMax()};
    out[0].uv[2] = {uv.XMax(), uv.YMax()};
    out[0].uv[3] = {uv.XMax(), uv.YMin()};
    return 1;
}

void Image::Emit(UiDrawList& out, const UiEmitContext& context) {
    UiQuadStyle style;
    style.color = DrawColor(context.alpha);
    const Sprite* picture = sprite.Get();
    if (!picture) {
        style.shade = cornerRadius > 0.0f ? UiShade::RoundedRect : UiShade::Solid;
        // The smaller scale is used for the radius, which is a single number even when x and y
        // scale differently.
        const float pixels = Mathf::Min(context.toPixels.ScaleX(), context.toPixels.ScaleY());
        style.halfSize = {context.rect.width * 0.5f * context.toPixels.ScaleX(),
                          context.rect.height * 0.5f * context.toPixels.ScaleY()};
        // The radius cannot pass half the shorter side: with half sizes of 50 and 20 pixels, a
        // radius of 30 becomes 20.
        style.param = Mathf::Min(cornerRadius * pixels, Mathf::Min(style.halfSize.x, style.halfSize.y));
        EmitRect(out, context, context.rect, {}, style);
        return;
    }
    style.shade = picture->Shading() == SpriteShading::Distance ? UiShade::Distance : UiShade::Texture;
    style.page = picture->Page();
    UiQuad quads[9];
    const int count = BuildQuads(context.rect, quads);
    const Vec2 shape[4] = {};
    // A fill below the minimum gives a count of 0, and then nothing is added to the list.
    for (int i = 0; i < count; ++i) {
        Vec2 corners[4];
        for (int c = 0; c < 4; ++c) corners[c] = context.toPixels.Apply(quads[i].position[c]);
        out.AddQuad(corners, quads[i].uv, shape, style);
    }
}

}  // namespace Engine
