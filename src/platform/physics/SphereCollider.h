#pragma once

#include "platform/physics/Collider.h"

namespace Engine {

/// A sphere collider; the radius grows with the node's largest scale.
class SphereCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape Shape() const override;

    static void DescribeFields(TypeBuilder<SphereCollider>& t);

private:
    float radius_ = 0.5f;
};

}  // namespace Engine
