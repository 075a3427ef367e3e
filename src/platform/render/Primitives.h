#pragma once

#include <memory>

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Mesh.h"

namespace Engine {

/// The procedural shapes content can place without a modelling tool.
enum class PrimitiveKind { None,
                           Box,
                           Sphere,
                           Capsule,
                           Cylinder,
                           Cone,
                           Quad,
                           RoundedBox };

/// The finest a procedural shape may be divided (a 256 × 256 sphere is already 66,000 vertices).
constexpr int kMaxSegments = 256;
/// How far, in world units, a rounded box's facets may fall inside its true curve: under a pixel in a
/// room's view on a phone. Its corners get no more steps than that needs.
constexpr float kRoundedCornerSag = 0.05f;

/// The parameters of a procedural shape. Defaults give a unit box, a sphere of diameter 1,
/// capsules, cylinders and cones 2 tall and 1 wide along Y, and a 1×1 quad in the XY plane.
struct PrimitiveShape {
    Vec3 size = {1, 1, 1};      // box, rounded box; quad uses x and y
    float radius = 0.5f;        // sphere, capsule, cylinder, cone (base)
    float height = 2.0f;        // capsule (end to end), cylinder, cone
    int segments = 24;          // around the Y axis
    int rings = 12;             // sphere and capsule, pole to pole
    float cornerRadius = 0.1f;  // rounded box
    int cornerSegments = 4;     // rounded box, per quarter turn at most (a small radius needs fewer)

    static void DescribeFields(TypeBuilder<PrimitiveShape>& b);
    bool operator<(const PrimitiveShape& o) const;
};

/// Builds the procedural meshes. Every shape is centred on its origin, has outward normals and
/// uvs in [0, 1], and winds its front faces clockwise seen from outside.
class Primitives {
public:
    /// Six faces of four vertices, uvs 0..1 on each face.
    static std::shared_ptr<Mesh> Box(Vec3 size);
    /// Latitude-longitude sphere; u runs around, v from the bottom pole to the top.
    static std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings);
    /// Two half spheres joined by a tube along Y; `height` is end to end (at least 2 × radius).
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings);
    /// Side and two flat caps with their own vertices (hard rims).
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments);
    /// Base on −height/2, apex on +height/2, with a flat base cap.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments);
    /// Four vertices in the XY plane facing −Z (its front is seen from −Z), u along +X, v along +Y.
    static std::shared_ptr<Mesh> Quad(Vec2 size);
    /// A box whose edges and corners are rounded with `cornerRadius` (clamped to half the
    /// smallest side), in at most `cornerSegments` steps a quarter turn: fewer where kRoundedCornerSag
    /// allows.
    static std::shared_ptr<Mesh> RoundedBox(Vec3 size, float cornerRadius, int cornerSegments);

    /// The shape for a kind and its parameters; null for None.
    static std::shared_ptr<Mesh> Build(PrimitiveKind kind, const PrimitiveShape& shape);
    /// Like Build, but meshes with the same kind and parameters are built once and shared while
    /// anyone holds them. Shared meshes must not be edited.
    static std::shared_ptr<const Mesh> Shared(PrimitiveKind kind, const PrimitiveShape& shape);
};

}  // namespace Engine
