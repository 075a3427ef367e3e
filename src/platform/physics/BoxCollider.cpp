/*
 * Supplies the box geometry to the shared collider code, with the edge lengths registered as a
 * content field and copied unscaled into each shape.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/reflect/TypeRegistry.h"

namespace Engine {

JELLY_COMPONENT(BoxCollider, "BoxCollider");

void BoxCollider::DescribeFields(TypeBuilder<BoxCollider>& t) {
    t.Inherit<Collider>().Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    // Has no effect until the collider has joined a world.
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.size = size_;
    return shape;
}

}  // namespace Engine
