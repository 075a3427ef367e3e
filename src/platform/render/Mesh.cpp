/*
 * Keeps a mesh's vertex arrays, triangle list and bounds on the CPU, with two counters that tell a
 * reader what changed. Replacing or re-splitting the triangle list raises topologyVersion_, while
 * rewriting vertices in place raises vertexVersion_ alone. The building methods do not check index
 * ranges; Validate does that when a caller asks.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

void Mesh::Set(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
               std::vector<uint32_t> indices) {
    positions_ = std::move(positions);
    normals_ = std::move(normals);
    uvs_ = std::move(uvs);
    indices_ = std::move(indices);
    // An array of the wrong length is replaced whole, not padded: 4 positions with 3 normals end
    // up with 4 zero normals.
    if (normals_.size() != positions_.size()) normals_.assign(positions_.size(), Vec3::Zero());
    if (uvs_.size() != positions_.size()) uvs_.assign(positions_.size(), Vec2::Zero());
    subMeshes_.assign(1, SubMesh{0, static_cast<uint32_t>(indices_.size())});
    RecalculateBounds();
    ++topologyVersion_;
    ++vertexVersion_;
}

void Mesh::SetSubMeshes(std::vector<SubMesh> subMeshes) {
    subMeshes_ = std::move(subMeshes);
    ++topologyVersion_;
}

void Mesh::Clear() {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    indices_.clear();
    subMeshes_.clear();
    bounds_ = {};
    ++topologyVersion_;
    ++vertexVersion_;
}

// Passing false saves the walk over all positions and keeps the old bounds, which suits edits that
// leave the outline alone.
void Mesh::MarkVerticesChanged(bool recalculateBounds) {
    if (recalculateBounds) RecalculateBounds();
    ++vertexVersion_;
}

bool Mesh::UpdateVertices(const Vec3* positions, const Vec3* normals, int count) {
    if (count != VertexCount()) return false;
    std::copy(positions, positions + count, positions_.begin());
    // Null normals keep the current ones.
    if (normals) std::copy(normals, normals + count, normals_.begin());
    MarkVerticesChanged();
    return true;
}

void Mesh::RecalculateNormals() {
    // Sums start from zero; each triangle then adds its face normal to its three corners. Vertices
    // that share a place but not an index stay separate, which keeps hard edges hard.
    std::fill(normals_.begin(), normals_.end(), Vec3::Zero());
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // A triangle with an index out of range is skipped, as it would read and write past the
        // arrays.
        if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) continue;
        // The unnormalised cross product weights each face by its area.
        Vec3 n = Vec3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vec3& n : normals_) n = n.Normalized();
    ++vertexVersion_;
}

void Mesh::RecalculateBounds() {
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh that
    // lies away from it.
    Vec3 lo = positions_[0], hi = positions_[0];
    for (const Vec3& p : positions_) {
        lo = Vec3::Min(lo, p);
        hi = Vec3::Max(hi, p);
    }
    // For x from -1 to 3 this gives centre 1 and half-extent 2.
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

// Reports the first problem found, in the order array sizes, triangle count, index range, sub-mesh
// range.
std::string Mesh::Validate() const {
    char text[160];
    if (normals_.size() != positions_.size() || uvs_.size() != positions_.size()) {
        std::snprintf(text, sizeof text, "vertex arrays disagree: %zu positions, %zu normals, %zu uvs",
                      positions_.size(), normals_.size(), uvs_.size());
        return text;
    }
    if (indices_.size() % 3 != 0) {
        std::snprintf(text, sizeof text, "%zu indices is not a whole number of triangles", indices_.size());
        return text;
    }
    for (size_t i = 0; i < indices_.size(); ++i) {
        if (indices_[i] >= positions_.size()) {
            std::snprintf(text, sizeof text, "index %zu is %u but there are %zu vertices", i, indices_[i],
                          positions_.size());
            return text;
        }
    }
    for (size_t s = 0; s < subMeshes_.size(); ++s) {
        const SubMesh& sub = subMeshes_[s];
        // Widened before adding, so that where size_t has 64 bits a huge firstIndex cannot wrap
        // round and pass.
        if (static_cast<size_t>(sub.firstIndex) + sub.indexCount > indices_.size()) {
            std::snprintf(text, sizeof text, "sub-mesh %zu runs past the %zu indices", s, indices_.size());
            return text;
        }
    }
    return {};
}

}  // namespace Engine
