/*
 * Holds what a node is drawn with: a mesh and its material slots. The mesh comes either from a
 * primitive kind and shape or straight from SetMesh, and meshResolved_ tells GetMesh whether mesh_
 * is already the answer. OnInstantiated asks for it early, and later calls reuse the result until
 * SetPrimitive clears the flag.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace Engine {

void MeshRenderer::DescribeFields(TypeBuilder<MeshRenderer>& b) {
    b.Enum("mesh", &MeshRenderer::primitive_,
           {{"none", static_cast<int>(PrimitiveKind::None)},
            {"box", static_cast<int>(PrimitiveKind::Box)},
            {"sphere", static_cast<int>(PrimitiveKind::Sphere)},
            {"capsule", static_cast<int>(PrimitiveKind::Capsule)},
            {"cylinder", static_cast<int>(PrimitiveKind::Cylinder)},
            {"cone", static_cast<int>(PrimitiveKind::Cone)},
            {"quad", static_cast<int>(PrimitiveKind::Quad)},
            {"roundedBox", static_cast<int>(PrimitiveKind::RoundedBox)}})
        .Field("shape", &MeshRenderer::shape_)
        .Field("materials", &MeshRenderer::materials_)
        .Field("castShadows", &MeshRenderer::castShadows_)
        .Field("receiveShadows", &MeshRenderer::receiveShadows_);
}

JELLY_COMPONENT(MeshRenderer, "MeshRenderer");

// Built while the room loads, also under a node that is switched on only in play (a mine's fuse, a
// gate's lamp), so that showing it allocates nothing.
void MeshRenderer::OnInstantiated() { GetMesh(); }

void MeshRenderer::OnEnable() { GetScene().Enlist(*this); }

void MeshRenderer::OnDisable() { GetScene().Delist(*this); }

// The returned reference is to the member itself, so a later SetMesh or a newly resolved primitive
// shows through it.
const std::shared_ptr<const Mesh>& MeshRenderer::GetMesh() {
    if (!meshResolved_) {
        mesh_ = Primitives::Shared(primitive_, shape_);
        meshResolved_ = true;
    }
    return mesh_;
}

// Setting the flag keeps GetMesh from replacing this mesh with a primitive, even when the mesh is
// null.
void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    primitive_ = PrimitiveKind::None;
    meshResolved_ = true;
}

// Nothing is built here; mesh_ keeps the old mesh until the next GetMesh.
void MeshRenderer::SetPrimitive(PrimitiveKind kind, const PrimitiveShape& shape) {
    primitive_ = kind;
    shape_ = shape;
    meshResolved_ = false;
}

void MeshRenderer::SetMaterial(int slot, Asset<Material> material) {
    if (slot < 0) return;
    // Setting slot 3 on a one-slot list grows it to four, leaving slots 1 and 2 as default assets.
    if (static_cast<size_t>(slot) >= materials_.size()) materials_.resize(static_cast<size_t>(slot) + 1);
    materials_[static_cast<size_t>(slot)] = std::move(material);
}

void MeshRenderer::FillMaterials(const Asset<Material>& material) {
    for (Asset<Material>& slot : materials_) slot = material;
}

const Material* MeshRenderer::FirstMaterial() const { return materials_.empty() ? nullptr : materials_[0].Get(); }

}  // namespace Engine
