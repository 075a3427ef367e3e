#include "platform/physics/detail/RayQuery.h"

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/Proxies.h"
#include "platform/scene/SceneNode.h"

namespace Engine::detail {

RayQuery::RayQuery(const btVector3& from, LayerMask mask, bool hitTriggers)
    : from_(from), mask_(mask), hitTriggers_(hitTriggers), hitNormal_(0, 0, 0) {}

bool RayQuery::needsCollision(btBroadphaseProxy* proxy) const {
    // Group bits say nothing about layers; every object is judged per collider below.
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object && object->getUserIndex() != kRoleNone;
}

bool RayQuery::Accepts(const ColliderProxy& collider, const btTransform& shapeTransform) const {
    const Collider* component = collider.component;
    if (!component->IsAlive()) return false;
    if (collider.isTrigger && !hitTriggers_) return false;
    if (!mask_.Contains(component->Node().Layer())) return false;
    return !ContainsLocal(collider.dims, FromBullet(shapeTransform.invXform(from_)));
}

btScalar RayQuery::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    const btCollisionObject* object = result.m_collisionObject;
    ColliderProxy* collider = nullptr;
    btTransform shapeTransform = object->getWorldTransform();
    if (object->getUserIndex() == kRoleCollider) {
        collider = static_cast<ColliderProxy*>(object->getUserPointer());
    } else if (object->getUserIndex() == kRoleBody && result.m_localShapeInfo) {
        auto* body = static_cast<BodyProxy*>(object->getUserPointer());
        const int child = result.m_localShapeInfo->m_triangleIndex;
        if (child >= 0 && child < static_cast<int>(body->solids.size())) {
            collider = body->solids[static_cast<size_t>(child)];
            shapeTransform = shapeTransform * body->compound->getChildTransform(child);
        }
    }
    // A passed-over collider must not shorten the ray for the ones behind it.
    if (!collider || result.m_hitFraction >= m_closestHitFraction || !Accepts(*collider, shapeTransform)) {
        return m_closestHitFraction;
    }
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = object;
    hitCollider_ = collider;
    hitNormal_ = normalInWorldSpace ? result.m_hitNormalLocal : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return m_closestHitFraction;
}

}  // namespace Engine::detail
