/*
 * Draws a recorded path as a translucent copy of the toy. The constructor makes one node per
 * recorded part and one per arm under a common root, in the path's own order, so an index into
 * parts or tubes is also the index the path expects. ShowAt turns a clock time into a frame
 * number, and ShowFrame poses the part nodes and rebuilds the tube vertices for it. shownFrame
 * links the two, so asking for the same frame again costs no work.
 */
#include "ghost/GhostPuppet.h"

#include <algorithm>
#include <map>

#include "ghost/GhostPath.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"

namespace OrvekGames::Ghost {

namespace {

using Engine::Asset;
using Engine::Material;

// The see-through look of a material, made once for each material the toy wears.
class GhostLook {
public:
    std::vector<Asset<Material>> Of(const std::vector<Asset<Material>>& materials) {
        std::vector<Asset<Material>> looks;
        looks.reserve(materials.size());
        for (const Asset<Material>& material : materials) looks.push_back(Of(material));
        // A piece recorded without materials still gets one look, made from a default Material.
        if (looks.empty()) looks.push_back(Of(Asset<Material>()));
        return looks;
    }

private:
    Asset<Material> Of(const Asset<Material>& material) {
        // The reference stays valid because std::map does not move its entries. A null material
        // has the key nullptr, so all such slots share one look.
        Asset<Material>& look = made[material.Get()];
        if (look) return look;
        auto copy = std::make_shared<Material>(material ? *material : Material());
        const Engine::Rgba c = copy->color;
        const float k = GhostPuppet::kPaleness;
        const Engine::Rgba tint = GhostPuppet::kTint;
        // Each colour channel goes halfway to the tint, and alpha is scaled: opaque red (1, 0, 0,
        // 1) becomes about (0.775, 0.36, 0.5, 0.55).
        copy->color = {c.r + (tint.r - c.r) * k, c.g + (tint.g - c.g) * k, c.b + (tint.b - c.b) * k,
                       c.a * GhostPuppet::kOpacity};
        copy->blend = Engine::BlendMode::Transparent;
        copy->rim = copy->rim + 0.3f;  // a brighter outline keeps the shape readable through it
        look = Asset<Material>(std::move(copy), material ? material.Path() + "#ghost" : "#ghost");
        return look;
    }

    std::map<const Material*, Asset<Material>> made;
};

// A procedural piece is drawn coarser; a mesh made in code is drawn as it is.
std::shared_ptr<const Engine::Mesh> GhostMesh(const GhostPath::Part& part) {
    if (part.primitive == Engine::PrimitiveKind::None) return part.mesh;
    Engine::PrimitiveShape coarse = part.shape;
    const auto fewer = [](int divisions) {
        // The halved count is truncated, then held to the floor: 24 divisions become 12, while 9
        // become 4 and are raised to 6.
        return std::max(GhostPuppet::kFewestDivisions, static_cast<int>(static_cast<float>(divisions) * GhostPuppet::kDivisionShare));
    };
    coarse.segments = fewer(coarse.segments);
    coarse.rings = fewer(coarse.rings);
    std::shared_ptr<const Engine::Mesh> mesh = Engine::Primitives::Shared(part.primitive, coarse);
    // When no shared primitive comes back, the recorded mesh stands in.
    return mesh ? mesh : part.mesh;
}

Engine::MeshRenderer& AddRenderer(Engine::SceneNode& node, std::shared_ptr<const Engine::Mesh> mesh,
                                  std::vector<Asset<Material>> materials) {
    auto& renderer = node.AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetMaterials(std::move(materials));
    renderer.SetCastShadows(false);
    renderer.SetReceiveShadows(false);
    return renderer;
}

}  // namespace

GhostPuppet::GhostPuppet(Engine::Scene& scene, std::shared_ptr<const GhostPath> recorded, const char* name)
    : path(std::move(recorded)) {
    Engine::SceneNode& top = scene.CreateNode(name);
    root = top;
    GhostLook looks;
    for (const GhostPath::Part& part : path->Parts()) {
        Engine::SceneNode& node = scene.CreateNode("Part", &top);
        AddRenderer(node, GhostMesh(part), looks.Of(part.materials));
        parts.emplace_back(&node);
    }
    for (const GhostPath::Arm& arm : path->Arms()) {
        // The tube's own copy, its vertices rewritten each frame from the recorded rings.
        auto tube = std::make_shared<Engine::Mesh>();
        // ShowFrame overwrites positions and normals in place, so the copy must start with the
        // full vertex arrays that the recorded ring indexes point into.
        tube->Set(arm.tube->Positions(), arm.tube->Normals(), arm.tube->Uvs(), arm.tube->Indices());
        if (!arm.tube->SubMeshes().empty()) tube->SetSubMeshes(arm.tube->SubMeshes());
        Engine::SceneNode& node = scene.CreateNode("Arm", &top);
        AddRenderer(node, tube, looks.Of(arm.materials));
        tubes.push_back(std::move(tube));
    }
    if (path->FrameCount() > 0) ShowFrame(0);
}

size_t GhostPuppet::ShowAt(float roomTime) {
    // An empty path also returns 0, so that value alone does not prove a frame was shown.
    if (path->FrameCount() == 0) return 0;
    const size_t frame = path->FrameAt(roomTime);
    if (frame != shownFrame) ShowFrame(frame);
    return frame;
}

void GhostPuppet::ShowFrame(size_t frame) {
    shownFrame = frame;
    for (size_t i = 0; i < parts.size(); ++i) {
        Engine::SceneNode* node = parts[i].Get();
        if (!node) continue;
        const GhostPath::Pose& pose = path->PoseOf(frame, i);
        node->SetPositionAndRotation(pose.position, pose.rotation);
        // The recorded scale is the world scale, so it fits as a local scale only while the root
        // adds no scale of its own.
        node->SetLocalScale(pose.scale);
    }
    for (size_t a = 0; a < tubes.size(); ++a) {
        const GhostPath::Arm& arm = path->Arms()[a];
        std::vector<Engine::Vec3>& vertices = tubes[a]->MutablePositions();
        std::vector<Engine::Vec3>& normals = tubes[a]->MutableNormals();
        for (size_t r = 0; r < arm.ringVertices.size(); ++r) {
            const GhostPath::Ring& ring = path->RingOf(frame, a, r);
            // The ring lies in the plane of its right and forward axes. Angle 0 points along
            // forward and 90 degrees along right, so with radius 0.2 the latter vertex lands 0.2
            // from the centre along right.
            const Engine::Vec3 right = ring.rotation * Engine::Vec3::Right();
            const Engine::Vec3 forward = ring.rotation * Engine::Vec3::Forward();
            const std::vector<int32_t>& indexes = arm.ringVertices[r];
            const float* sines = arm.ringSines[r].data();
            const float* cosines = arm.ringCosines[r].data();
            for (size_t b = 0; b < indexes.size(); ++b) {
                const Engine::Vec3 out = right * sines[b] + forward * cosines[b];
                const auto k = static_cast<size_t>(indexes[b]);
                // Ring centres are world positions written straight into the mesh, so the Arm node
                // and the root must stay at the origin, unrotated and unscaled.
                vertices[k] = ring.centre + out * ring.radius;
                normals[k] = out;
            }
        }
        // Comes after all rings are written; vertices that belong to no ring keep their copied
        // values.
        tubes[a]->MarkVerticesChanged();
    }
}

void GhostPuppet::SetVisible(bool visible) {
    if (Engine::SceneNode* node = root.Get()) node->SetActive(visible);
}

// Reads the root's own active flag, and gives false once the root has gone.
bool GhostPuppet::Visible() const {
    const Engine::SceneNode* node = root.Get();
    return node && node->ActiveSelf();
}

}  // namespace OrvekGames::Ghost
