#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "platform/scene/Layers.h"

namespace Engine::detail {

struct ColliderProxy;

/// The nearest hit of one ray, judged collider by collider (a body's compound may hold
/// colliders of several layers): a collider of a layer outside the mask, a trigger when triggers
/// are not wanted, or a collider the ray starts inside is passed over.
class RayQuery : public btCollisionWorld::RayResultCallback {
public:
    RayQuery(const btVector3& from, LayerMask mask, bool hitTriggers);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    ColliderProxy* HitCollider() const { return hitCollider_; }
    const btVector3& HitNormal() const { return hitNormal_; }

private:
    bool Accepts(const ColliderProxy& collider, const btTransform& shapeTransform) const;

    btVector3 from_;
    LayerMask mask_;
    bool hitTriggers_;
    ColliderProxy* hitCollider_ = nullptr;
    btVector3 hitNormal_;
};

}  // namespace Engine::detail
