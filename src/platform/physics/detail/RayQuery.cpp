/*
 * Finds the nearest collider along one ray. The constructor fills in what Bullet's tree walk
 * reads, the walk then calls process for objects whose boxes lie on the ray, and process passes
 * each collider with its world transform to Test. Test keeps the best hit so far in nearest_, hit_
 * and normal_, so the answer is complete only once the walk has ended.
 */
#include "platform/physics/detail/RayQuery.h"

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/Proxies.h"
#include "platform/scene/SceneNode.h"

namespace Engine::detail {

RayQuery::RayQuery(Vec3 origin, Vec3 direction, float length, LayerMask mask, bool hitTriggers)
    : from_(ToBullet(origin)),
      to_(ToBullet(origin + direction * length)),
      direction_(ToBullet(direction)),
      mask_(mask),
      hitTriggers_(hitTriggers),
      nearest_(length) {
    // What the broadphase's tree walk needs, as Bullet's own ray callback sets it up.
    for (int i = 0; i < 3; ++i) {
        // A zero component gets a huge inverse instead of a division by zero. The direction (0,
        // -1, 0) gives a y inverse of -1 and signs 0, 1, 0.
        m_rayDirectionInverse[i] = direction_[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction_[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1 : 0;
    }
    m_lambda_max = length;
}

bool RayQuery::process(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    switch (object->getUserIndex()) {
        case kRoleCollider:
            Test(*static_cast<ColliderProxy*>(object->getUserPointer()), object->getWorldTransform());
            break;
        case kRoleBody: {
            const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
            for (ColliderProxy* solid : body->solids) {
                // The childIndex must match the compound's present order, or the shape would be
                // tested at another child's pose.
                Test(*solid, object->getWorldTransform() * body->compound->getChildTransform(solid->childIndex));
            }
            break;
        }
        default:
            break;
    }
    return true;
}

void RayQuery::Test(ColliderProxy& collider, const btTransform& shapeTransform) {
    const Collider& component = *collider.component;
    if (!component.IsAlive()) return;
    if (collider.isTrigger && !hitTriggers_) return;
    if (!mask_.Contains(component.Node().Layer())) return;
    // For a pure rotation the transpose is the inverse. Scale is already in dims, so local
    // distances stay comparable between colliders.
    const btMatrix3x3 toLocal = shapeTransform.getBasis().transpose();
    const Vec3 origin = FromBullet(shapeTransform.invXform(from_));
    const Vec3 direction = FromBullet(toLocal * direction_);
    float distance = 0;
    Vec3 normal;
    if (!RayHitLocal(collider.dims, origin, direction, nearest_, distance, normal)) return;
    // Equal distances keep the first collider met, which the broadphase visits in a fixed order.
    if (hit_ && distance >= nearest_) return;
    nearest_ = distance;
    hit_ = &collider;
    normal_ = FromBullet(shapeTransform.getBasis() * ToBullet(normal));
}

}  // namespace Engine::detail
