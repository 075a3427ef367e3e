#pragma once

#include <cstdint>

#include "platform/reflect/Asset.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageGeometry.h"
#include "platform/ui/Sprite.h"

namespace Engine {

/// A picture or a shape. With a sprite it draws the sprite (simple, nine-sliced, or filled by
/// `fillAmount`); without one it draws its whole rect as a solid shape with rounded corners of
/// `cornerRadius` (a signed-distance shape, crisp at any size) and ignores the fill.
class Image : public Graphic {
public:
    enum class Type { Simple,
                      Sliced,
                      Filled };
    using FillMethod = ImageGeometry::FillMethod;

    const Asset<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(Asset<Sprite> value) { sprite = std::move(value); }
    void SetType(Type value) { type = value; }

    /// Changing the method resets the origin to 0.
    void SetFillMethod(FillMethod value);
    int GetFillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value) { fillOrigin = value; }
    float GetFillAmount() const { return fillAmount; }
    /// Clamped to [0, 1]. It only shows when the type is Filled and there is a sprite.
    void SetFillAmount(float value);

    void SetCornerRadius(float value) { cornerRadius = value; }

    /// The quads this image draws inside `rect` (its own space): the shape's whole rect without a sprite,
    /// else by its type. Returns the count (0 when a fill is below the minimum).
    int BuildQuads(const UiRect& rect, UiQuad (&out)[9]) const;

    void Emit(UiDrawList& out, const UiEmitContext& context) override;

    static void DescribeFields(TypeBuilder<Image>& t);

protected:
    void OnCreate() override;

private:
    Asset<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int32_t fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float cornerRadius = 0.0f;
    /// Sprite pixels per layout unit for sliced borders (2 halves the borders).
    float pixelsPerUnitMultiplier = 1.0f;
};

}  // namespace Engine
