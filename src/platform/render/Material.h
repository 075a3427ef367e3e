#pragma once

#include <memory>
#include <string>

#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/reflect/Asset.h"
#include "platform/render/Texture.h"

namespace Engine {

class Resources;

/// How a material's pixels combine with what is behind them.
enum class BlendMode { Opaque,
                       Transparent,
                       Additive };

/// What a surface looks like: a colour (times an optional texture), lit with the soft-toy model
/// (wrapped diffuse, hemisphere ambient, a rim glow) or unlit, plus an emissive colour for flames
/// and lamps that light and shadow do not touch. Loaded as a content file ("Materials/Grass" ->
/// <assets>/Materials/Grass.json) through Resources, or built in code; shared and read-only once
/// made, so a renderer changes look by swapping materials, not by editing one.
///
/// File form (every field optional but "version"):
///   { "version": 1, "color": "#RRGGBB[AA]" or [r, g, b(, a)], "texture": "Textures/Felt",
///     "textureScale": [u, v], "lit": true, "emissive": colour, "rim": 0.35, "rimColor": colour,
///     "wrap": 0.5, "gloss": 0, "blend": "opaque" | "transparent" | "additive", "doubleSided": false }
class Material {
public:
    Rgba color = Rgba::White();
    Asset<Texture> texture;
    Vec2 textureScale = {1, 1};
    bool lit = true;
    Rgba emissive = Rgba::Black();  // added after lighting; alpha unused
    float rim = 0.35f;              // strength of the glow along silhouettes
    Rgba rimColor = Rgba::White();
    float wrap = 0.5f;   // how far light wraps round the form: 0 hard, 1 very soft
    float gloss = 0.0f;  // strength of a broad soft highlight
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;

    bool IsTransparent() const { return blend != BlendMode::Opaque; }

    /// A material of one colour with the defaults above.
    static std::shared_ptr<Material> Colored(Rgba color, bool lit = true);
    /// Reads a material file's text; null with a message naming `fileName` and the field when
    /// anything is wrong (unknown field, wrong type, missing texture).
    static std::shared_ptr<Material> Parse(Resources& resources, const std::string& fileName,
                                           const std::string& text, std::string& error);
};

}  // namespace Engine
