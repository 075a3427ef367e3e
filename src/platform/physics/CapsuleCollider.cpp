/*
 * Supplies the capsule geometry to the shared collider code: content fields or setters fill in the
 * dimensions and direction, and Shape copies them unscaled.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/reflect/TypeRegistry.h"

namespace Engine {

JELLY_COMPONENT(CapsuleCollider, "CapsuleCollider");

void CapsuleCollider::DescribeFields(TypeBuilder<CapsuleCollider>& t) {
    t.Inherit<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Enum("direction", &CapsuleCollider::direction_, {{"X", 0}, {"Y", 1}, {"Z", 2}});
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    direction_ = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.radius = radius_;
    shape.height = height_;
    // The enumerator values double as ColliderShape's axis numbers, so Direction::Z becomes 2.
    // Renumbering them would also put the name table in DescribeFields out of step.
    shape.axis = static_cast<int>(direction_);
    return shape;
}

}  // namespace Engine
