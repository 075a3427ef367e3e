#pragma once

#include <memory>
#include <vector>

#include "platform/reflect/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Component.h"

namespace Engine {

/// Draws a mesh at its node with one material per sub-mesh (material slot). The mesh is a
/// procedural shape named in content ("mesh": "sphere", "shape": { "radius": 2 }) or one set in
/// code (dynamic meshes). Extra materials draw the last sub-mesh again; missing ones fall back
/// to the last material, or plain white.
///
/// Content fields: mesh, shape, materials, castShadows, receiveShadows.
class MeshRenderer : public Component {
public:
    static void DescribeFields(TypeBuilder<MeshRenderer>& b);

    /// The mesh drawn (the procedural shape is built when the template is instantiated, or on first
    /// use for a renderer added in code); null when none.
    const std::shared_ptr<const Mesh>& GetMesh();
    /// Draws `mesh` from now on (the procedural shape is dropped). Keep a non-const pointer to
    /// rewrite a dynamic mesh's vertices every frame.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    /// Switches to a procedural shape.
    void SetPrimitive(PrimitiveKind kind, const PrimitiveShape& shape = {});
    PrimitiveKind Primitive() const { return primitive_; }
    /// The procedural shape's parameters (what SetPrimitive or the content file gave).
    const PrimitiveShape& Shape() const { return shape_; }

    /// The material slots, in order.
    const std::vector<Asset<Material>>& Materials() const { return materials_; }
    /// Replaces every slot.
    void SetMaterials(std::vector<Asset<Material>> materials) { materials_ = std::move(materials); }
    /// Copies `materials` into the slots, reusing their storage (putting back what a swap replaced
    /// allocates nothing).
    void CopyMaterials(const std::vector<Asset<Material>>& materials) { materials_ = materials; }
    /// Puts `material` in every slot, keeping their number (freeze and fire swap this way, without
    /// allocating).
    void FillMaterials(const Asset<Material>& material);
    /// Replaces one slot, growing the list when `slot` is past its end.
    void SetMaterial(int slot, Asset<Material> material);
    /// The first slot's material, or null.
    const Material* FirstMaterial() const;

    bool CastShadows() const { return castShadows_; }
    void SetCastShadows(bool cast) { castShadows_ = cast; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

protected:
    void OnInstantiated() override;
    // On the scene's list of renderers while alive, so the renderer finds it without a scan.
    void OnEnable() override;
    void OnDisable() override;

private:
    PrimitiveKind primitive_ = PrimitiveKind::None;
    PrimitiveShape shape_;
    std::vector<Asset<Material>> materials_;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    std::shared_ptr<const Mesh> mesh_;
    bool meshResolved_ = false;
};

}  // namespace Engine
