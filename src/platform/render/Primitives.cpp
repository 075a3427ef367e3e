/*
 * Builds meshes for simple solids from a kind and a few numbers. Each shape fills a local
 * MeshBuilder with rows of vertices, lets Grid, and Cap for flat ends, join them into triangles,
 * and passes the arrays to a Mesh through Finish. Winding follows from the order in which vertices
 * are added, so the row and column directions must not be swapped. Shared sits on top of Build and
 * keeps weak references keyed by kind and parameters; that map is the only state that outlives a
 * call.
 */
#include "platform/render/Primitives.h"

#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/math/Mathf.h"

namespace Engine {

// The declared ranges start at 0, yet the builders clamp again to what a closed shape needs: 0
// segments become 3, and a sphere's 0 rings become 2.
void PrimitiveShape::DescribeFields(TypeBuilder<PrimitiveShape>& b) {
    b.Field("size", &PrimitiveShape::size)
        .Field("radius", &PrimitiveShape::radius)
        .Field("height", &PrimitiveShape::height)
        .Field("segments", &PrimitiveShape::segments)
        .Range(0, kMaxSegments)
        .Field("rings", &PrimitiveShape::rings)
        .Range(0, kMaxSegments)
        .Field("cornerRadius", &PrimitiveShape::cornerRadius)
        .Field("cornerSegments", &PrimitiveShape::cornerSegments)
        .Range(0, kMaxSegments);
}

// Lexicographic order over all nine fields, needed because the shape is part of the map key in
// Shared. A new field must join both tuples, or shapes that differ only in it would count as equal
// and share one mesh.
bool PrimitiveShape::operator<(const PrimitiveShape& o) const {
    return std::tie(size.x, size.y, size.z, radius, height, segments, rings, cornerRadius, cornerSegments) <
           std::tie(o.size.x, o.size.y, o.size.z, o.radius, o.height, o.segments, o.rings, o.cornerRadius,
                    o.cornerSegments);
}

namespace {

constexpr float kTau = 2.0f * Mathf::kPi;

// Collects vertices and triangles; grids are laid out row by row with u toward the right and
// v upward as seen from outside, which makes the triangles below wind clockwise from outside.
class MeshBuilder {
public:
    uint32_t Add(Vec3 position, Vec3 normal, Vec2 uv) {
        positions_.push_back(position);
        normals_.push_back(normal);
        uvs_.push_back(uv);
        return static_cast<uint32_t>(positions_.size() - 1);
    }
    uint32_t Count() const { return static_cast<uint32_t>(positions_.size()); }

    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        // Collapsed corners (poles, the cone's apex) give no triangle.
        Vec3 cross = Vec3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        // The cross product's length is twice the area, so this drops triangles whose doubled area
        // is below 1e-7. An exact zero test would miss the poles, where the cosine of a rounded
        // quarter turn leaves a tiny residue.
        if (cross.SqrMagnitude() < 1e-14f) return;
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    // (columns + 1) × (rows + 1) vertices starting at `base`, row-major.
    void Grid(uint32_t base, int columns, int rows) {
        uint32_t stride = static_cast<uint32_t>(columns + 1);
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                uint32_t v00 = base + static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
                uint32_t v10 = v00 + 1, v01 = v00 + stride, v11 = v01 + 1;
                // With base 0 and one column and row, the corners are 0, 1 below and 2, 3 above,
                // giving 0-3-1 and 0-2-3. Both share the diagonal 0-3 and turn the same way.
                Triangle(v00, v11, v10);
                Triangle(v00, v01, v11);
            }
        }
    }
    // Moves the arrays out, so a builder is spent after this call.
    std::shared_ptr<Mesh> Finish() {
        auto mesh = std::make_shared<Mesh>();
        mesh->Set(std::move(positions_), std::move(normals_), std::move(uvs_), std::move(indices_));
        return mesh;
    }

private:
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<uint32_t> indices_;
};

// Around the Y axis, angle 0 at +Z, turning so that u runs to the right seen from outside.
Vec3 AroundY(float angle) { return {-std::sin(angle), 0.0f, std::cos(angle)}; }

struct Face {
    Vec3 normal, up;
};
// The six box faces with the axis that reads as "up" on each; right = normal × up.
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, -1}},
    {{0, 0, 1}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}},
};

// Picks one component of v, because the axes passed in are unit vectors along X, Y or Z. The
// absolute value keeps extents positive on the faces that point the negative way.
float Along(const Vec3& axis, const Vec3& v) { return std::fabs(Vec3::Dot(axis, v)); }

// Adds a flat disc as a fan with its own vertices, so the rim gets the cap's normal instead of the
// side's. It reads its first index from Count and can therefore follow any earlier geometry.
void Cap(MeshBuilder& b, float radius, float y, int segments, bool top) {
    Vec3 normal = top ? Vec3::Up() : Vec3::Down();
    uint32_t center = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    uint32_t first = b.Count();
    for (int i = 0; i <= segments; ++i) {
        float angle = kTau * static_cast<float>(i) / static_cast<float>(segments);
        Vec3 d = AroundY(angle);
        b.Add(d * radius + Vec3{0, y, 0}, normal, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z});
    }
    // The rim holds segments + 1 vertices, the last repeating the first, so a + 1 is valid even
    // for the closing triangle. The bottom cap swaps the two rim corners because it is seen from
    // below.
    for (int i = 0; i < segments; ++i) {
        uint32_t a = first + static_cast<uint32_t>(i), c = a + 1;
        if (top) {
            b.Triangle(center, c, a);
        } else {
            b.Triangle(center, a, c);
        }
    }
}

// Grid coordinates of one face axis of a rounded box: flat middle, then tangent-spaced steps so
// that the rounded part is sampled evenly by angle.
std::vector<float> RoundedAxis(float half, float radius, int steps) {
    float inner = half - radius;
    std::vector<float> values;
    for (int k = steps; k >= 1; --k) {
        // A point t beyond the flat part, seen from the rounding's centre, lies at the angle
        // atan(t / radius), so equal angle steps need tangent spacing. For half 0.5, radius 0.1
        // and 2 steps the values are -0.5, -0.441, -0.4, 0.4, 0.441 and 0.5.
        values.push_back(-(inner + radius * std::tan(0.25f * Mathf::kPi * static_cast<float>(k) / steps)));
    }
    values.push_back(-inner);
    // When the rounding uses up the whole side, -inner and inner coincide, and a second value
    // would only add a column of no width.
    if (inner > 1e-5f) values.push_back(inner);
    for (int k = 1; k <= steps; ++k) {
        values.push_back(inner + radius * std::tan(0.25f * Mathf::kPi * static_cast<float>(k) / steps));
    }
    return values;
}

// The steps a quarter turn of `radius` needs so that no facet falls more than kRoundedCornerSag inside
// the curve: a small rounding is a few pixels on screen, and its triangles, each a rasterizer's setup
// and edge work, would buy nothing.
int CornerStepsFor(float radius) {
    // Also keeps acos within its domain: below half the sag, its argument would drop under -1 and
    // give NaN.
    if (radius <= kRoundedCornerSag) return 1;
    // A chord spanning angle a falls radius * (1 - cos(a / 2)) inside the arc; this solves that
    // for a. Radius 0.5 gives 0.90 radians, and a quarter turn divided by that is 1.74, rounded up
    // to 2 steps.
    const float widestStep = 2.0f * std::acos(1.0f - kRoundedCornerSag / radius);
    // The small subtraction keeps rounding noise from turning an exact whole number into one step
    // more.
    return std::max(1, static_cast<int>(std::ceil(0.5f * Mathf::kPi / widestStep - 1e-4f)));
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Box(Vec3 size) {
    MeshBuilder b;
    Vec3 half = size * 0.5f;
    for (const Face& f : kFaces) {
        Vec3 right = Vec3::Cross(f.normal, f.up);
        Vec3 center = f.normal * Along(f.normal, half);
        Vec3 du = right * Along(right, half), dv = f.up * Along(f.up, half);
        // Faces share no vertices, so each keeps its own flat normal and uvs.
        uint32_t base = b.Count();
        for (int j = 0; j <= 1; ++j) {
            for (int i = 0; i <= 1; ++i) {
                float su = static_cast<float>(i) * 2.0f - 1.0f, sv = static_cast<float>(j) * 2.0f - 1.0f;
                b.Add(center + du * su + dv * sv, f.normal, {static_cast<float>(i), static_cast<float>(j)});
            }
        }
        b.Grid(base, 1, 1);
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    segments = Mathf::Clamp(segments, 3, kMaxSegments);
    rings = Mathf::Clamp(rings, 2, kMaxSegments);
    MeshBuilder b;
    for (int j = 0; j <= rings; ++j) {
        float v = static_cast<float>(j) / static_cast<float>(rings);
        float lat = (v - 0.5f) * Mathf::kPi;
        // The last column repeats the first position with u = 1; reusing column 0 would run the
        // texture backwards across the last strip.
        for (int i = 0; i <= segments; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(segments);
            // The horizontal part shrinks by cos(lat) and y is sin(lat), so d has unit length and
            // serves as the normal too.
            Vec3 d = AroundY(u * kTau) * std::cos(lat);
            d.y = std::sin(lat);
            b.Add(d * radius, d, {u, v});
        }
    }
    b.Grid(0, segments, rings);
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int rings) {
    segments = Mathf::Clamp(segments, 3, kMaxSegments);
    // Each hemisphere gets half the rings, rounded down: 13 rings give 6.
    int halfRings = Mathf::Clamp(rings / 2, 1, kMaxSegments);
    // Keeps centerOffset from going negative, which would push the hemispheres through each other.
    // At exactly 2 * radius the equators coincide and Triangle drops the tube.
    height = Mathf::Max(height, 2.0f * radius);
    float centerOffset = 0.5f * height - radius;
    MeshBuilder b;
    for (int hemisphere = 0; hemisphere < 2; ++hemisphere) {
        float centerY = hemisphere == 0 ? -centerOffset : centerOffset;
        for (int j = 0; j <= halfRings; ++j) {
            float t = static_cast<float>(j) / static_cast<float>(halfRings);
            float lat = hemisphere == 0 ? (t - 1.0f) * 0.5f * Mathf::kPi : t * 0.5f * Mathf::kPi;
            for (int i = 0; i <= segments; ++i) {
                float u = static_cast<float>(i) / static_cast<float>(segments);
                Vec3 d = AroundY(u * kTau) * std::cos(lat);
                d.y = std::sin(lat);
                Vec3 p = d * radius + Vec3{0, centerY, 0};
                // v follows the real height, not the row number, so the tube gets its fair share
                // of the texture: with radius 0.5 and height 2, the equators lie at 0.25 and 0.75.
                b.Add(p, d, {u, (p.y + 0.5f * height) / height});
            }
        }
    }
    // The two hemispheres' rows form one grid; the row pair at the equators is the tube.
    b.Grid(0, segments, 2 * halfRings + 1);
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    segments = Mathf::Clamp(segments, 3, kMaxSegments);
    MeshBuilder b;
    float half = 0.5f * height;
    for (int j = 0; j <= 1; ++j) {
        for (int i = 0; i <= segments; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(segments);
            Vec3 d = AroundY(u * kTau);
            b.Add(d * radius + Vec3{0, j == 0 ? -half : half, 0}, d, {u, static_cast<float>(j)});
        }
    }
    // Base 0 holds only because the side's vertices go in before the caps.
    b.Grid(0, segments, 1);
    Cap(b, radius, half, segments, true);
    Cap(b, radius, -half, segments, false);
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments) {
    segments = Mathf::Clamp(segments, 3, kMaxSegments);
    MeshBuilder b;
    float half = 0.5f * height;
    for (int j = 0; j <= 1; ++j) {
        for (int i = 0; i <= segments; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(segments);
            Vec3 d = AroundY(u * kTau);
            // The slanted side leans its normal up by radius / height.
            Vec3 normal = Vec3{d.x * height, radius, d.z * height}.Normalized();
            // The apex is repeated once per column so that each copy can carry its own slanted
            // normal; each side quad then keeps one triangle.
            Vec3 p = j == 0 ? d * radius + Vec3{0, -half, 0} : Vec3{0, half, 0};
            b.Add(p, normal, {u, static_cast<float>(j)});
        }
    }
    b.Grid(0, segments, 1);
    Cap(b, radius, -half, segments, false);
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::Quad(Vec2 size) {
    MeshBuilder b;
    for (int j = 0; j <= 1; ++j) {
        for (int i = 0; i <= 1; ++i) {
            float x = (static_cast<float>(i) - 0.5f) * size.x, y = (static_cast<float>(j) - 0.5f) * size.y;
            b.Add({x, y, 0}, Vec3::Back(), {static_cast<float>(i), static_cast<float>(j)});
        }
    }
    b.Grid(0, 1, 1);
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::RoundedBox(Vec3 size, float cornerRadius, int cornerSegments) {
    Vec3 half = size * 0.5f;
    float radius = Mathf::Clamp(cornerRadius, 0.0f, Mathf::Min(half.x, Mathf::Min(half.y, half.z)));
    // Without a rounding to speak of, p - core would be almost zero and have no usable direction.
    if (radius <= 1e-5f) return Box(size);
    // The request is only an upper limit: with radius 0.1, asking for 4 steps gives 1.
    int steps = std::min(Mathf::Clamp(cornerSegments, 1, kMaxSegments), CornerStepsFor(radius));
    Vec3 inner = half - Vec3::One() * radius;
    MeshBuilder b;
    for (const Face& f : kFaces) {
        Vec3 right = Vec3::Cross(f.normal, f.up);
        float halfU = Along(right, half), halfV = Along(f.up, half);
        std::vector<float> us = RoundedAxis(halfU, radius, steps);
        std::vector<float> vs = RoundedAxis(halfV, radius, steps);
        Vec3 center = f.normal * Along(f.normal, half);
        uint32_t base = b.Count();
        for (float cv : vs) {
            for (float cu : us) {
                Vec3 p = center + right * cu + f.up * cv;
                // The nearest point of the inner box; the surface lies `radius` beyond it.
                Vec3 core = Vec3::Max(Vec3::Min(p, inner), -inner);
                // Over the flat middle this is the face normal; at an edge two faces reach the
                // same position and normal, so the shading shows no seam.
                Vec3 normal = (p - core).Normalized();
                b.Add(core + normal * radius, normal, {(cu + halfU) / (2 * halfU), (cv + halfV) / (2 * halfV)});
            }
        }
        // Sizes come from the lists, since RoundedAxis may return one value fewer.
        b.Grid(base, static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1);
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Primitives::Build(PrimitiveKind kind, const PrimitiveShape& s) {
    switch (kind) {
        case PrimitiveKind::None: return nullptr;
        case PrimitiveKind::Box: return Box(s.size);
        case PrimitiveKind::Sphere: return Sphere(s.radius, s.segments, s.rings);
        case PrimitiveKind::Capsule: return Capsule(s.radius, s.height, s.segments, s.rings);
        case PrimitiveKind::Cylinder: return Cylinder(s.radius, s.height, s.segments);
        case PrimitiveKind::Cone: return Cone(s.radius, s.height, s.segments);
        case PrimitiveKind::Quad: return Quad({s.size.x, s.size.y});
        case PrimitiveKind::RoundedBox: return RoundedBox(s.size, s.cornerRadius, s.cornerSegments);
    }
    // Reached only by a value outside the enumerators.
    return nullptr;
}

std::shared_ptr<const Mesh> Primitives::Shared(PrimitiveKind kind, const PrimitiveShape& shape) {
    if (kind == PrimitiveKind::None) return nullptr;
    // A memo of pure functions: the same parameters always give the same mesh, so sharing is
    // invisible except for the memory it saves.
    static std::map<std::pair<int, PrimitiveShape>, std::weak_ptr<const Mesh>> cache;
    // The key holds the whole shape, so two boxes that differ only in radius, which Box ignores,
    // get separate meshes.
    auto key = std::make_pair(static_cast<int>(kind), shape);
    if (auto found = cache.find(key); found != cache.end()) {
        // lock fails once the last holder has let go; the mesh is then rebuilt and its entry
        // overwritten below.
        if (auto mesh = found->second.lock()) return mesh;
    }
    std::shared_ptr<const Mesh> mesh = Build(kind, shape);
    // Stores a weak reference, so the cache keeps no mesh alive. The map has no lock: calls must
    // not overlap on different threads.
    cache[key] = mesh;
    return mesh;
}

}  // namespace Engine
