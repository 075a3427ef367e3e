#pragma once

#include "platform/physics/Collider.h"

namespace Engine {

/// A capsule collider: a cylinder of `radius` capped by two half spheres, `height` end to end,
/// lying along one local axis.
class CapsuleCollider final : public Collider {
public:
    enum class Direction { X = 0,
                           Y = 1,
                           Z = 2 };

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);

    ColliderShape Shape() const override;

    static void DescribeFields(TypeBuilder<CapsuleCollider>& t);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Direction direction_ = Direction::Y;
};

}  // namespace Engine
