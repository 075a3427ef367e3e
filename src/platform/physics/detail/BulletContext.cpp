#include "platform/physics/detail/BulletContext.h"

#include "platform/physics/PhysicsHeap.h"
#include "platform/physics/detail/Proxies.h"

namespace Engine::detail {

int FilterMaskOf(int group) {
    switch (group) {
        case kGroupDynamic:
            return kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupStaticTrigger | kGroupBodyTrigger;
        case kGroupStatic:
            return kGroupDynamic | kGroupBodyTrigger;
        case kGroupKinematic:
            return kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
        case kGroupStaticTrigger:
            return kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
        case kGroupBodyTrigger:
            return kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupStaticTrigger | kGroupBodyTrigger;
        default:
            return 0;
    }
}

namespace {

// The body an object moves with: a body's own object, or a trigger riding on one.
const BodyProxy* RidingOn(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
        case kRoleBody:
            return static_cast<const BodyProxy*>(object->getUserPointer());
        case kRoleCollider:
            return static_cast<const ColliderProxy*>(object->getUserPointer())->owner;
        default:
            return nullptr;
    }
}

// The first thing a world builds: from here on every block the library takes is counted.
std::unique_ptr<btDefaultCollisionConfiguration> CountedConfiguration() {
    PhysicsHeap::Install();
    return std::make_unique<btDefaultCollisionConfiguration>();
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
        return false;
    }
    const BodyProxy* bodyA = RidingOn(a);
    return !bodyA || bodyA != RidingOn(b);
}

BulletContext::BulletContext()
    : configuration_(CountedConfiguration()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders and sleeping bodies keep their boxes; whoever moves one refreshes it.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
}

BulletContext::~BulletContext() = default;

}  // namespace Engine::detail
