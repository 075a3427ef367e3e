#pragma once

#include "platform/physics/Collider.h"

namespace Engine {

/// A box collider: `size` is the full edge length along each local axis.
class BoxCollider final : public Collider {
public:
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

    ColliderShape Shape() const override;

    static void DescribeFields(TypeBuilder<BoxCollider>& t);

private:
    Vec3 size_ = {1, 1, 1};
};

}  // namespace Engine
