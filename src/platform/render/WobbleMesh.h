#pragma once

#include <memory>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace Engine {

/// Makes the mesh of its node's MeshRenderer wobble like jelly: at start it takes its own copy
/// of the mesh, then every frame moves each vertex along its rest normal by a wave travelling up
/// the shape, rewriting positions and normals in place. A small showcase of dynamic meshes.
///
/// Content fields: amplitude (units), waves (per unit of height), speed (waves per second).
class WobbleMesh : public Component {
public:
    static void DescribeFields(TypeBuilder<WobbleMesh>& b);

    /// Rewrites the vertices for `time` seconds into the wobble.
    void Pose(float time);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float amplitude_ = 0.08f;
    float waves_ = 0.6f;
    float speed_ = 1.2f;

    std::shared_ptr<Mesh> mesh_;
    std::vector<Vec3> restPositions_;
    std::vector<Vec3> restNormals_;
    float time_ = 0.0f;
};

}  // namespace Engine
