#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace Engine {

/// A box in a mesh's local space, as centre and half-extents.
struct MeshBounds {
    Vec3 center;
    Vec3 extents;
};

/// A range of a mesh's triangle list drawn with one material slot.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// Where the renderer keeps a mesh's (or texture's) GPU copy; meaningless to everyone else.
struct GpuLink {
    uint32_t owner = 0;
    int32_t slot = -1;
};

/// Triangle geometry kept on the CPU: positions, normals, texture coordinates and a triangle
/// list split into sub-meshes (one per material slot). Front faces wind clockwise seen from
/// outside, so cross(b − a, c − a) of a triangle points along its outward normal in our
/// left-handed axes. The renderer copies it to the GPU lazily and re-sends only what changed:
/// a vertex rewrite of the same size goes up in place.
class Mesh {
public:
    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // --- building (changes the topology: the next draw re-creates the GPU buffers)
    /// Replaces every vertex array and the triangle list; one sub-mesh covers all triangles.
    /// Normals and uvs may be empty (filled with zeros) or match the position count.
    void Set(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
             std::vector<uint32_t> indices);
    /// Splits the triangle list into sub-meshes; ranges must lie inside the index list.
    void SetSubMeshes(std::vector<SubMesh> subMeshes);
    /// Empties the mesh.
    void Clear();

    // --- reading
    const std::vector<Vec3>& Positions() const { return positions_; }
    const std::vector<Vec3>& Normals() const { return normals_; }
    const std::vector<Vec2>& Uvs() const { return uvs_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<SubMesh>& SubMeshes() const { return subMeshes_; }
    int VertexCount() const { return static_cast<int>(positions_.size()); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    /// The local bounds, as of the last Set, RecalculateBounds or vertex rewrite.
    const MeshBounds& Bounds() const { return bounds_; }

    // --- rewriting vertices in place (dynamic meshes: no reallocation, no topology change)
    /// Writable views of the positions and normals; call MarkVerticesChanged when done.
    std::vector<Vec3>& MutablePositions() { return positions_; }
    std::vector<Vec3>& MutableNormals() { return normals_; }
    /// Tells the renderer the positions and normals changed (their counts must not have).
    void MarkVerticesChanged(bool recalculateBounds = true);
    /// Copies `count` positions and normals over the current ones. False (nothing changed) when
    /// `count` differs from VertexCount().
    bool UpdateVertices(const Vec3* positions, const Vec3* normals, int count);
    /// A hint that vertices will be rewritten often (the GPU copy is made for streaming).
    void SetDynamic(bool dynamic) { dynamic_ = dynamic; }
    bool IsDynamic() const { return dynamic_; }

    /// Smooth normals from the triangles (area-weighted, shared vertices only).
    void RecalculateNormals();
    void RecalculateBounds();

    /// Empty when the arrays agree and every index is in range, else what is wrong.
    std::string Validate() const;

    /// Bumped by every topology change (Set, SetSubMeshes, Clear).
    uint32_t TopologyVersion() const { return topologyVersion_; }
    /// Bumped by every vertex rewrite and topology change.
    uint32_t VertexVersion() const { return vertexVersion_; }

    GpuLink& Gpu() const { return gpu_; }

private:
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    MeshBounds bounds_;
    uint32_t topologyVersion_ = 1;
    uint32_t vertexVersion_ = 1;
    bool dynamic_ = false;
    mutable GpuLink gpu_;
};

}  // namespace Engine
