#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <LinearMath/btTransform.h>

#include "platform/math/Vec3.h"
#include "platform/object/Layers.h"

namespace Engine::detail {

struct ColliderProxy;

/// The nearest hit of one ray. Bullet's broadphase finds the objects whose boxes the ray crosses;
/// each collider is then judged on its own (a body may hold colliders of several layers) and
/// met exactly, shape by shape: a collider of a layer outside the mask, a trigger when triggers
/// are not wanted, or one the ray starts inside is passed over.
class RayQuery : public btBroadphaseRayCallback {
public:
    RayQuery(Vec3 origin, Vec3 direction, float length, LayerMask mask, bool hitTriggers);

    bool process(const btBroadphaseProxy* proxy) override;

    btVector3 From() const { return from_; }
    btVector3 To() const { return to_; }
    ColliderProxy* HitCollider() const { return hit_; }
    float HitDistance() const { return nearest_; }
    Vec3 HitNormal() const { return normal_; }

private:
    void Test(ColliderProxy& collider, const btTransform& shapeTransform);

    btVector3 from_;
    btVector3 to_;
    btVector3 direction_;
    LayerMask mask_;
    bool hitTriggers_;
    float nearest_;
    ColliderProxy* hit_ = nullptr;
    Vec3 normal_;
};

}  // namespace Engine::detail
