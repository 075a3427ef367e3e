/*
 * Deforms a private copy of a mesh with a sine wave. OnStart keeps the source positions and
 * normals as the rest shape, and Pose works out each vertex from that shape and the given time, so
 * errors do not build up over frames.
 */
#include "platform/render/WobbleMesh.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneNode.h"

namespace Engine {

void WobbleMesh::DescribeFields(TypeBuilder<WobbleMesh>& b) {
    b.Field("amplitude", &WobbleMesh::amplitude_).Field("waves", &WobbleMesh::waves_).Field("speed", &WobbleMesh::speed_);
}

JELLY_COMPONENT(WobbleMesh, "WobbleMesh");

void WobbleMesh::OnStart() {
    MeshRenderer* renderer = Node().GetComponent<MeshRenderer>();
    // Leaves mesh_ null, which makes each later Pose return at once.
    if (!renderer || !renderer->GetMesh()) return;
    const Mesh& source = *renderer->GetMesh();
    restPositions_ = source.Positions();
    restNormals_ = source.Normals();
    mesh_ = std::make_shared<Mesh>();
    mesh_->Set(source.Positions(), source.Normals(), source.Uvs(), source.Indices());
    mesh_->SetDynamic(true);
    renderer->SetMesh(mesh_);
    Pose(0.0f);
}

void WobbleMesh::OnUpdate() {
    time_ += GetRuntime().Clock().DeltaTime();
    Pose(time_);
}

void WobbleMesh::Pose(float time) {
    if (!mesh_) return;
    std::vector<Vec3>& positions = mesh_->MutablePositions();
    std::vector<Vec3>& normals = mesh_->MutableNormals();
    // With the defaults a wave is 1 / 0.6, about 1.67 units, long and climbs 1.2 / 0.6 = 2 units a
    // second.
    const float k = 2.0f * Mathf::kPi * waves_;
    const float phase = 2.0f * Mathf::kPi * speed_ * time;
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vec3& rest = restPositions_[i];
        const Vec3& n = restNormals_[i];
        float wave = std::sin(k * rest.y - phase);
        positions[i] = rest + n * (amplitude_ * wave);
        // The surface tilts with the wave's slope along the height.
        float slope = amplitude_ * k * std::cos(k * rest.y - phase);
        // Horizontal normals take the full tilt; vertical ones, with |n.y| = 1, take none.
        normals[i] = (n - Vec3::Up() * (slope * (1.0f - std::fabs(n.y)))).Normalized();
    }
    mesh_->MarkVerticesChanged();
}

}  // namespace Engine
