#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/Vec2.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiRect.h"

namespace Engine {

class Resources;

/// How a sprite's pixels are read: colours as they are, or a signed-distance mask (icons) whose inside
/// takes the image's colour and stays crisp at any size.
enum class SpriteShading { Colour,
                           Distance };

/// The sprite's nine-slice border in its own pixels: the bands that keep their size when a sliced
/// image stretches.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool IsZero() const { return left == 0.0f && bottom == 0.0f && right == 0.0f && top == 0.0f; }
};

/// Optional settings beside a picture ("Sprites/Panel.json" for "Sprites/Panel.png", "type": "SpriteSettings").
struct SpriteSettings {
    float borderLeft = 0.0f;
    float borderBottom = 0.0f;
    float borderRight = 0.0f;
    float borderTop = 0.0f;

    static void DescribeFields(TypeBuilder<SpriteSettings>& t);
};

/// A picture in the shared UI atlas, loaded by resource path:
///  - "Icons/heart" and the like: a glyph of the icon font as a distance-field picture (see IconGlyphs);
///  - "Flags/United States": a country flag from the flag package the install script brings (see CountryFlags);
///  - "Shapes/White" (a plain white square) and "Shapes/Circle" (a distance-field disc), made in code;
///  - anything else: <content>/<path>.png, with <content>/<path>.json (SpriteSettings) when present.
class Sprite {
public:
    Sprite(std::shared_ptr<UiAtlas> atlas, const UiAtlasRegion& region, SpriteShading shading, SpriteBorder border);

    /// Copies RGBA pixels (top row first) into the atlas as a sprite; null with the reason when they do not fit.
    static std::shared_ptr<Sprite> FromPixels(std::shared_ptr<UiAtlas> atlas, int width, int height,
                                              const uint8_t* rgba, SpriteBorder border, std::string& error);
    /// Decodes a PNG (or another format the image decoder reads) into the atlas.
    static std::shared_ptr<Sprite> FromEncoded(std::shared_ptr<UiAtlas> atlas, const uint8_t* bytes, size_t size,
                                               SpriteBorder border, std::string& error);
    /// The loader behind Resources::Load<Sprite>.
    static std::shared_ptr<const Sprite> Load(Resources& resources, const std::string& path, std::string& error);

    int Width() const { return region_.width; }
    int Height() const { return region_.height; }
    Vec2 Size() const { return {static_cast<float>(region_.width), static_cast<float>(region_.height)}; }
    SpriteShading Shading() const { return shading_; }
    const SpriteBorder& Border() const { return border_; }
    /// The sprite's texture coordinates in its page as the page is now.
    UiRect Uv() const { return region_.Uv(); }
    const UiAtlasPage* Page() const { return region_.page; }
    const UiAtlasRegion& Region() const { return region_; }

private:
    std::shared_ptr<UiAtlas> atlas_;  // keeps the page alive
    UiAtlasRegion region_;
    SpriteShading shading_;
    SpriteBorder border_;
};

}  // namespace Engine
