/*
 * Holds the renderer's GLSL as string constants, together with the defines that choose between
 * variants. A mesh vertex stage is put together from its defines, the shared inputs and one of two
 * bodies; the depth, sky, particle and overlay shaders declare what they need themselves. The
 * outputs of a vertex shader have to match the inputs of its fragment partner in name and type.
 * Attribute locations must agree with the vertex arrays that feed them, and uniform names with the
 * lookups made after linking.
 */
#pragma once

// Shader sources written once for both GLSL 3.30 core and GLSL ES 3.00: GlProgram puts the
// version (and, on ES, the precision) lines in front. Only features both share are used:
// layout locations on vertex inputs and fragment outputs, no uniform locations, no
// uniform blocks, gl_VertexID, sampler2DShadow.

namespace Engine::detail {

/// Put before the mesh fragment shader for the single-tap shadows of the low tier.
inline constexpr const char* kHardShadowsDefine = "#define HARD_SHADOWS 1\n";
/// Put before a mesh fragment shader whose materials have a texture (without it, no texture is read).
inline constexpr const char* kTexturedDefine = "#define TEXTURED 1\n";

/// What both mesh vertex shaders read: put in front of either (with its defines before it).
inline constexpr const char* kMeshVertexInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
uniform vec2 uUvScale;
)";

// Prepares the per-pixel lighting in world space. The normal is made unit length before it is
// used, since the shadow offset is a distance along it and a scaled normal would stretch that
// distance. The fragment shader reads the shadow position's xyz without dividing by w, so
// uShadowMatrix must be affine and already map into the 0 to 1 range.
inline constexpr const char* kMeshVertexShader = R"(

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadowPosition;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(uNormalMatrix * aNormal);
    vWorldPosition = world.xyz;
    vNormal = normal;
    vUv = aUv * uUvScale;
    // Looking the shadow up a little off the surface keeps lit faces free of self-shadow speckle.
    vShadowPosition = uShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Lights each pixel, then adds emission and fog; with uLit at 0.5 or less only the last two apply.
// Wrapping lets light reach past the edge: with uWrap 0.5 a face at right angles to the light gets
// (0 + 0.5) / 1.5 = 0.33 instead of none. Points outside the shadow map count as lit. uFogParams
// holds the start distance, the reciprocal of the fade length and the strongest fog: with (10,
// 0.05, 0.8), a point 20 away gets 0.5 * 0.8 = 0.4.
inline constexpr const char* kMeshFragmentShader = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadowPosition;

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uEmissive;
uniform float uRim;
uniform vec3 uRimColor;
uniform float uWrap;
uniform float uGloss;
uniform float uLit;

uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFogParams;

uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowBias;

out vec4 fragColor;

float ShadowFactor() {
    vec3 p = vShadowPosition.xyz;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    p.z -= uShadowBias;
#ifdef HARD_SHADOWS
    // The low tier: one bilinear compare, a 2x2 texel edge.
    return texture(uShadowMap, p);
#else
    // Four bilinear compares on a spread square: a 4x4 texel soft edge for four taps.
    float d = uShadowTexel * 0.75;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z));
    return sum * 0.25;
#endif
}

void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
    vec3 rgb = base.rgb;
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 toEye = normalize(uCameraPosition - vWorldPosition);
        float wrapped = clamp((dot(n, uLightDirection) + uWrap) / (1.0 + uWrap), 0.0, 1.0);
        float shadow = uShadowStrength > 0.0 ? mix(1.0, ShadowFactor(), uShadowStrength) : 1.0;
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        float facing = clamp(dot(n, toEye), 0.0, 1.0);
        // Velvet: silhouettes catch a soft, paler sheen, as fuzz does on a plush toy.
        float rim = (1.0 - facing) * (1.0 - facing) * uRim;
        vec3 fuzz = uRimColor * mix(base.rgb, vec3(1.0), 0.5);
        vec3 halfway = normalize(uLightDirection + toEye);
        float sheen = pow(max(dot(n, halfway), 0.0), 16.0) * uGloss * shadow;
        rgb = base.rgb * (ambient + uLightColor * (wrapped * shadow)) + fuzz * rim * (0.6 + 0.4 * shadow) +
              uLightColor * sheen;
    }
    rgb += uEmissive;
    float distanceToEye = length(uCameraPosition - vWorldPosition);
    float fog = clamp((distanceToEye - uFogParams.x) * uFogParams.y, 0.0, 1.0) * uFogParams.z;
    fragColor = vec4(mix(rgb, uFogColor, fog), base.a);
}
)";

// The cheap mesh programs: the same light model worked out at the vertices, so a pixel costs a
// colour (and texture) read and a blend. For what receives no shadow (the backdrop, unlit things)
// it looks the same as the per-pixel program on large flat faces; the low tier draws everything
// with it, SHADOWED adding one shadow-map compare a pixel for what receives shadows.
inline constexpr const char* kShadowedDefine = "#define SHADOWED 1\n";

// Splits light into a part the shadow leaves alone and a part it scales, as the shadow is known
// only at the pixel. Without a texture, fog is folded in as well: mixing A + B * s towards F
// equals mix(A, F, fog) + B * s * (1 - fog), so only the first output carries the fog colour. The
// rim's 0.6 and 0.4 shares match the per-pixel shader and must change together. An unlit mesh
// keeps ambient 1 and direct 0, which passes its colour through unchanged.
inline constexpr const char* kVertexLitVertexShader = R"(

uniform vec4 uColor;
uniform vec3 uEmissive;
uniform float uRim;
uniform vec3 uRimColor;
uniform float uWrap;
uniform float uGloss;
uniform float uLit;

uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uToEye;  // against the camera's forward axis
uniform vec3 uFogColor;
uniform vec3 uFogParams;

#ifdef TEXTURED
out vec2 vUv;
out vec3 vAmbient;  // light that no shadow takes away
out vec3 vDirect;   // light the shadow takes away
out vec3 vAdd;      // added after the colour: rim and emission ...
out vec3 vShadowedAdd;  // ... and the part of the rim and sheen that the shadow dims
out float vFog;
#else
// Without a texture the colour is the same over the whole mesh, so it is lit and fogged here too and
// a pixel only adds what its shadow leaves of the second part.
out vec3 vUnshadowed;
out vec3 vShadowed;
#endif
#ifdef SHADOWED
out vec3 vShadowPosition;
#endif

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    // The view direction of the camera's axis, not of each corner: at the corners of a large face
    // the eye is seen at a slant that no pixel between them has, and the rim would spread over it.
    vec3 toEye = uToEye;
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 ambient = vec3(1.0);
    vec3 direct = vec3(0.0);
    vec3 add = uEmissive;
    vec3 shadowedAdd = vec3(0.0);
    if (uLit > 0.5) {
        // A face seen from behind (double-sided scenery) is lit as its front.
        vec3 lit = dot(n, toEye) < 0.0 ? -n : n;
        float wrapped = clamp((dot(lit, uLightDirection) + uWrap) / (1.0 + uWrap), 0.0, 1.0);
        float facing = clamp(dot(lit, toEye), 0.0, 1.0);
        float rim = (1.0 - facing) * (1.0 - facing) * uRim;
        vec3 fuzz = uRimColor * mix(uColor.rgb, vec3(1.0), 0.5);
        float sheen = pow(max(dot(lit, normalize(uLightDirection + toEye)), 0.0), 16.0) * uGloss;
        ambient = mix(uAmbientGround, uAmbientSky, lit.y * 0.5 + 0.5);
        direct = uLightColor * wrapped;
        add += fuzz * rim * 0.6;
        shadowedAdd = fuzz * rim * 0.4 + uLightColor * sheen;
    }
    // Fog by the depth along the view, which the pixels between the corners interpolate exactly (the
    // distance itself does not: the far corners of a wide face would fog all of it).
    float depth = dot(uCameraPosition - world.xyz, uToEye);
    float fog = clamp((depth - uFogParams.x) * uFogParams.y, 0.0, 1.0) * uFogParams.z;
#ifdef TEXTURED
    vUv = aUv * uUvScale;
    vAmbient = ambient;
    vDirect = direct;
    vAdd = add;
    vShadowedAdd = shadowedAdd;
    vFog = fog;
#else
    vUnshadowed = mix(uColor.rgb * ambient + add, uFogColor, fog);
    vShadowed = (uColor.rgb * direct + shadowedAdd) * (1.0 - fog);
#endif
#ifdef SHADOWED
    // An orthographic light: the position needs no divide.
    vShadowPosition = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Needs the same TEXTURED and SHADOWED defines as its vertex shader, or the inputs will not match.
// The product of steps is 1 inside the shadow map and 0 outside: at strength 0.5 a fully blocked
// point inside gets 1 - 0.5 * 1 * 1 = 0.5, while outside it stays 1. Textured meshes are fogged
// here because the texel is not known at the vertices.
inline constexpr const char* kVertexLitFragmentShader = R"(
#ifdef TEXTURED
in vec2 vUv;
in vec3 vAmbient;
in vec3 vDirect;
in vec3 vAdd;
in vec3 vShadowedAdd;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
#else
in vec3 vUnshadowed;
in vec3 vShadowed;
#endif
#ifdef SHADOWED
in vec3 vShadowPosition;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowBias;
#endif

uniform vec4 uColor;

out vec4 fragColor;

void main() {
    float shadow = 1.0;
#ifdef SHADOWED
    // Outside the map nothing is shadowed: the clamped compare there reads the border's depth, so the
    // strength is taken away instead (a software GPU runs both sides of a branch anyway).
    vec3 p = vShadowPosition;
    float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) * step(p.z, 1.0);
    shadow = 1.0 - uShadowStrength * inside * (1.0 - texture(uShadowMap, vec3(p.xy, p.z - uShadowBias)));
#endif
#ifdef TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb * (vAmbient + vDirect * shadow) + vAdd + vShadowedAdd * shadow;
    fragColor = vec4(mix(rgb, uFogColor, vFog), base.a);
#else
    fragColor = vec4(vUnshadowed + vShadowed * shadow, uColor.a);
#endif
}
)";

// Takes one matrix straight from mesh space to the light's clip space, so the caller has to
// multiply the model transform into uLightMatrix. The position sits at location 0, as in the mesh
// shaders.
inline constexpr const char* kDepthVertexShader = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMatrix;
void main() {
    gl_Position = uLightMatrix * vec4(aPosition, 1.0);
}
)";

// Writes no colour: the depth comes from the rasterised position. The stage stays because OpenGL
// ES 3.0 links no program without a fragment shader.
inline constexpr const char* kDepthFragmentShader = R"(
void main() {
}
)";

// Builds its corners from gl_VertexID, with no attributes: 0, 1 and 2 give (-1, -1), (3, -1) and
// (-1, 3), and clipping leaves exactly the screen. vHeight therefore runs from 0 at the bottom
// edge to 1 at the top. The depth comes out as 1, so over a buffer cleared to 1 the depth test
// must accept equal values.
inline constexpr const char* kSkyVertexShader = R"(
out float vHeight;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vHeight = p.y * 0.5 + 0.5;
    // On the far plane: drawn after the opaque scene, only uncovered pixels pass the depth test.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The cubic flattens the gradient at both ends: a quarter of the way up, t becomes 0.0625 * 2.5 =
// 0.156.
inline constexpr const char* kSkyFragmentShader = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float t = clamp(vHeight, 0.0, 1.0);
    t = t * t * (3.0 - 2.0 * t);
    // Half a step of interleaved gradient noise hides the banding of a long gentle gradient.
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5;
    fragColor = vec4(mix(uBottom, uTop, t) + noise / 255.0, 1.0);
}
)";

inline constexpr const char* kParticleVertexShader = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterHeight;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aTurnWidth;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vCorner;
out vec4 vColor;

void main() {
    vec2 local = vec2(aCorner.x * aTurnWidth.z, aCorner.y * aCenterHeight.w);
    vec2 turned = vec2(aTurnWidth.x * local.x - aTurnWidth.y * local.y, aTurnWidth.y * local.x + aTurnWidth.x * local.y);
    vec3 world = aCenterHeight.xyz + uCameraRight * turned.x + uCameraUp * turned.y;
    vCorner = aCorner * 2.0;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// uLook is the effect's look cast to int, so these cases depend on the enum's values; a look
// without a case fills the whole quad. A texture replaces the mask altogether. The soft disc gives
// 0.75 squared, or 0.56, at half radius. In StarMask the outline swings between radius 1 at a tip
// and 0.42 midway between tips, with one tip pointing up. The jump in atan shifts u by five whole
// units, which fract removes, so no seam shows.
inline constexpr const char* kParticleFragmentShader = R"(
in vec2 vCorner;
in vec4 vColor;

uniform int uLook;
uniform sampler2D uTexture;
uniform float uUseTexture;

out vec4 fragColor;

float StarMask(vec2 p) {
    float r = length(p);
    float a = atan(p.y, p.x) - 1.5707963;
    float u = a * 0.7957747;  // five points per turn
    float tip = 1.0 - 2.0 * abs(fract(u + 0.5) - 0.5);
    float edge = mix(0.42, 1.0, tip * tip);
    return 1.0 - smoothstep(edge - 0.1, edge, r);
}

void main() {
    float r = length(vCorner);
    float mask = 1.0;
    if (uUseTexture > 0.5) {
        vec4 t = texture(uTexture, vCorner * 0.5 + 0.5);
        fragColor = vec4(vColor.rgb * t.rgb, vColor.a * t.a);
        return;
    }
    if (uLook == 0 || uLook == 4) {
        float s = clamp(1.0 - r * r, 0.0, 1.0);
        mask = s * s;
    } else if (uLook == 1) {
        mask = 1.0 - smoothstep(0.85, 1.0, r);
    } else if (uLook == 3) {
        mask = StarMask(vCorner);
    }
    if (mask <= 0.003) discard;
    fragColor = vec4(vColor.rgb, vColor.a * mask);
}
)";

// Reads a position and a colour per vertex; uMatrix alone decides which space the positions are
// in.
inline constexpr const char* kOverlayVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uMatrix;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Passes alpha through, so any transparency depends on the blend state set by the caller.
inline constexpr const char* kOverlayFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

}  // namespace Engine::detail
