#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/RenderStats.h"
#include "platform/render/Texture.h"

namespace Engine::detail {

/// The GPU copy of one mesh: a vertex array over separate position, normal and uv buffers (so a
/// vertex rewrite sends positions and normals straight from the mesh, with no repacking).
struct GpuMesh {
    GLuint vao = 0;
    GLuint positions = 0;
    GLuint normals = 0;
    GLuint uvs = 0;
    GLuint indices = 0;
    uint32_t topologyVersion = 0;
    uint32_t vertexVersion = 0;
    size_t vertexCount = 0;
    size_t indexCount = 0;
    const Mesh* mesh = nullptr;
    std::weak_ptr<const Mesh> owner;
};

struct GpuTexture {
    GLuint id = 0;
    const Texture* texture = nullptr;
    std::weak_ptr<const Texture> owner;
};

/// The GPU copies of meshes and textures, made on first use and brought up to date before each
/// draw. Copies of objects nobody holds any more are freed by Sweep.
class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    /// The slot of the mesh's GPU copy, uploaded as needed (a vertex rewrite of the same size goes
    /// up in place with glBufferSubData).
    int PrepareMesh(const std::shared_ptr<const Mesh>& mesh, RenderStats& stats);
    const GpuMesh& Mesh(int slot) const { return meshes_[static_cast<size_t>(slot)]; }
    /// The texture's GL name, uploaded on first use; the white texture for null.
    GLuint PrepareTexture(const std::shared_ptr<const Texture>& texture);

    /// Frees the GPU copies of meshes and textures that no longer exist.
    void Sweep();

private:
    void Upload(GpuMesh& gpu, const Engine::Mesh& mesh, RenderStats& stats);

    uint32_t id_;
    std::vector<GpuMesh> meshes_;
    std::vector<int> freeMeshes_;
    std::vector<GpuTexture> textures_;
    std::vector<int> freeTextures_;
    GLuint white_ = 0;
};

}  // namespace Engine::detail
