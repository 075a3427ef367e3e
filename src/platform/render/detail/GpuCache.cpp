/*
 * Keeps GL copies of meshes and textures in slots, found again through a link (cache id and slot)
 * stored in the object itself, so no map is needed. Meshes are sent again when their version
 * numbers change; a texture is sent once, when its slot is filled. The cache holds weak references
 * and so keeps no object alive; Sweep empties the slots of expired ones for reuse. The GL context
 * must be current throughout, the destructor included.
 */
#include "platform/render/detail/GpuCache.h"

namespace Engine::detail {

namespace {
// A counter rather than the cache's address: a new cache placed where a deleted one was still gets
// a different id, so links left by the old one do not match.
uint32_t NextCacheId() {
    static uint32_t next = 0;
    return ++next;
}
}  // namespace

GpuCache::GpuCache() : id_(NextCacheId()) {
    // Opaque white leaves a colour unchanged when multiplied, so shaders can sample a texture even
    // where the material has none.
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The default minifying filter expects mipmaps; without this the single-level texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() {
    for (GpuMesh& m : meshes_) {
        // Swept slots have no vertex array and nothing left to delete.
        if (!m.vao) continue;
        GLuint buffers[4] = {m.positions, m.normals, m.uvs, m.indices};
        glDeleteBuffers(4, buffers);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (GpuTexture& t : textures_) {
        if (t.id) glDeleteTextures(1, &t.id);
    }
    glDeleteTextures(1, &white_);
}

int GpuCache::PrepareMesh(const std::shared_ptr<const Engine::Mesh>& mesh, RenderStats& stats) {
    GpuLink& link = mesh->Gpu();
    // A link counts only if this cache wrote it and its slot still holds this very mesh; the
    // pointer comparison catches a slot that has since gone to another one.
    bool known = link.owner == id_ && link.slot >= 0 && static_cast<size_t>(link.slot) < meshes_.size() &&
                 meshes_[static_cast<size_t>(link.slot)].mesh == mesh.get();
    if (!known) {
        int slot;
        if (!freeMeshes_.empty()) {
            slot = freeMeshes_.back();
            freeMeshes_.pop_back();
        } else {
            slot = static_cast<int>(meshes_.size());
            meshes_.emplace_back();
        }
        GpuMesh& gpu = meshes_[static_cast<size_t>(slot)];
        gpu = GpuMesh{};
        gpu.mesh = mesh.get();
        gpu.owner = mesh;
        glGenVertexArrays(1, &gpu.vao);
        GLuint buffers[4];
        glGenBuffers(4, buffers);
        gpu.positions = buffers[0];
        gpu.normals = buffers[1];
        gpu.uvs = buffers[2];
        gpu.indices = buffers[3];
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.positions);
        glEnableVertexAttribArray(0);
        // The pointer records the buffer's name, not its storage, so it can be set before any data
        // exists and stays valid when Upload reallocates the buffer.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.normals);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.uvs);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
        // The index buffer binding belongs to the vertex array, so it has to be made while that is
        // bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        glBindVertexArray(0);
        link.owner = id_;
        link.slot = slot;
    }
    GpuMesh& gpu = meshes_[static_cast<size_t>(link.slot)];
    Upload(gpu, *mesh, stats);
    // A slot number stays valid when meshes_ grows, whereas a reference into the vector may not.
    return link.slot;
}

// Does nothing, a vertex rewrite or a full upload, depending on the versions. A new slot has a
// vertex count of 0, so a mesh with vertices takes the full path first.
void GpuCache::Upload(GpuMesh& gpu, const Engine::Mesh& mesh, RenderStats& stats) {
    bool sameShape = gpu.topologyVersion == mesh.TopologyVersion() &&
                     gpu.vertexCount == static_cast<size_t>(mesh.VertexCount());
    if (sameShape && gpu.vertexVersion == mesh.VertexVersion()) return;
    auto bytes = [](const auto& v) { return static_cast<GLsizeiptr>(v.size() * sizeof(v[0])); };
    // Only positions and normals go up here, so a change to uvs or indices has to raise the
    // topology version to reach the GPU.
    if (sameShape) {
        // Same vertex count: overwrite in place, the buffers keep their size.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.positions);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes(mesh.Positions()), mesh.Positions().data());
        glBindBuffer(GL_ARRAY_BUFFER, gpu.normals);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes(mesh.Normals()), mesh.Normals().data());
        gpu.vertexVersion = mesh.VertexVersion();
        ++stats.vertexUpdates;
        return;
    }
    GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.positions);
    glBufferData(GL_ARRAY_BUFFER, bytes(mesh.Positions()), mesh.Positions().data(), usage);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.normals);
    glBufferData(GL_ARRAY_BUFFER, bytes(mesh.Normals()), mesh.Normals().data(), usage);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.uvs);
    glBufferData(GL_ARRAY_BUFFER, bytes(mesh.Uvs()), mesh.Uvs().data(), GL_STATIC_DRAW);
    // Binding the vertex array also brings back its index buffer, which is why the next call needs
    // no glBindBuffer.
    glBindVertexArray(gpu.vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes(mesh.Indices()), mesh.Indices().data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.topologyVersion = mesh.TopologyVersion();
    gpu.vertexVersion = mesh.VertexVersion();
    gpu.vertexCount = static_cast<size_t>(mesh.VertexCount());
    gpu.indexCount = mesh.Indices().size();
    ++stats.meshUploads;
}

GLuint GpuCache::PrepareTexture(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return white_;
    GpuLink& link = texture->Gpu();
    if (link.owner == id_ && link.slot >= 0 && static_cast<size_t>(link.slot) < textures_.size() &&
        textures_[static_cast<size_t>(link.slot)].texture == texture.get()) {
        return textures_[static_cast<size_t>(link.slot)].id;
    }
    int slot;
    if (!freeTextures_.empty()) {
        slot = freeTextures_.back();
        freeTextures_.pop_back();
    } else {
        slot = static_cast<int>(textures_.size());
        textures_.emplace_back();
    }
    GpuTexture& gpu = textures_[static_cast<size_t>(slot)];
    gpu.texture = texture.get();
    gpu.owner = texture;
    glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels().data());
    // Has to follow the upload of level 0, from which it makes the smaller levels that the
    // mipmapped filter below reads.
    glGenerateMipmap(GL_TEXTURE_2D);
    GLint wrap = texture->Repeats() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    link.owner = id_;
    link.slot = slot;
    return gpu.id;
}

void GpuCache::Sweep() {
    for (size_t i = 0; i < meshes_.size(); ++i) {
        GpuMesh& m = meshes_[i];
        if (!m.vao || !m.owner.expired()) continue;
        GLuint buffers[4] = {m.positions, m.normals, m.uvs, m.indices};
        glDeleteBuffers(4, buffers);
        glDeleteVertexArrays(1, &m.vao);
        // The reset zeroes vao, so the next Sweep skips this slot and cannot list it as free
        // twice. Entries are not erased, because links in living meshes hold their indices.
        m = GpuMesh{};
        freeMeshes_.push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < textures_.size(); ++i) {
        GpuTexture& t = textures_[i];
        if (!t.id || !t.owner.expired()) continue;
        glDeleteTextures(1, &t.id);
        t = GpuTexture{};
        freeTextures_.push_back(static_cast<int>(i));
    }
}

}  // namespace Engine::detail
