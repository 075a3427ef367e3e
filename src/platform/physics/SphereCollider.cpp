/*
 * Describes a sphere to the physics code by its kind and radius, and tells the Collider base when
 * the radius changes.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/reflect/TypeRegistry.h"

namespace Engine {

JELLY_COMPONENT(SphereCollider, "SphereCollider");

void SphereCollider::DescribeFields(TypeBuilder<SphereCollider>& t) {
    t.Inherit<Collider>().Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    // Given as set, without the node's scale.
    shape.radius = radius_;
    return shape;
}

}  // namespace Engine
