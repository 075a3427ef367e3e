#include "platform/physics/detail/BulletContext.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "platform/physics/PhysicsHeap.h"
#include "platform/physics/detail/Proxies.h"

namespace Engine::detail {

// Keep the masks symmetric, since PairFilter needs both sides to agree: a group added to one mask
// only would still never pair.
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
            // Null for a collider that belongs to no body.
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

// Room for what a busy room holds at once, made with the world so that the library's working lists
// do not grow in play as bodies join and contacts begin. Only their capacity changes: the lists
// fill exactly as they would have.
constexpr int kRoomObjects = 1024;
constexpr int kRoomBodies = 256;
constexpr int kRoomJoints = 128;
constexpr int kRoomContacts = 512;
constexpr int kTreeWalkDepth = 256;  // the broadphase trees' walks: rays and pair finding

class RoomSizedDispatcher : public btCollisionDispatcher {
public:
    explicit RoomSizedDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
        m_manifoldsPtr.reserve(kRoomContacts);
    }
};

class RoomSizedSolver : public btSequentialImpulseConstraintSolver {
public:
    RoomSizedSolver() {
        m_tmpSolverBodyPool.reserve(kRoomBodies);
        m_tmpSolverContactConstraintPool.reserve(kRoomContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(kRoomContacts);
        m_tmpSolverNonContactConstraintPool.reserve(kRoomJoints * 6);
        m_tmpConstraintSizesPool.reserve(kRoomJoints);
        m_orderTmpConstraintPool.reserve(kRoomContacts);
        m_orderNonContactConstraintPool.reserve(kRoomJoints * 6);
        m_orderFrictionConstraintPool.reserve(kRoomContacts);
    }
};

class RoomSizedWorld : public btDiscreteDynamicsWorld {
public:
    RoomSizedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                   btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
        m_collisionObjects.reserve(kRoomObjects);
        m_nonStaticRigidBodies.reserve(kRoomBodies);
        m_constraints.reserve(kRoomJoints);
        m_sortedConstraints.reserve(kRoomJoints);
    }
};

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Bullet skips its own group test once a filter callback is set, so it is repeated here.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
        return false;
    }
    const BodyProxy* bodyA = RidingOn(a);
    // Two objects without a body both give null, and comparing alone would take them for riders of
    // the same one.
    return !bodyA || bodyA != RidingOn(b);
}

BulletContext::BulletContext()
    : configuration_(CountedConfiguration()),
      dispatcher_(std::make_unique<RoomSizedDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<RoomSizedSolver>()),
      world_(std::make_unique<RoomSizedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get())) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders and sleeping bodies keep their boxes; whoever moves one refreshes it.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    for (btDbvt& tree : broadphase_->m_sets) tree.m_stkStack.reserve(kTreeWalkDepth);
    for (int i = 0; i < broadphase_->m_rayTestStacks.size(); ++i) broadphase_->m_rayTestStacks[i].reserve(kTreeWalkDepth);
    // Islands are found every step over every object; their table is sized once here.
    world_->getSimulationIslandManager()->getUnionFind().allocate(kRoomObjects);
}

// Members die in reverse order, so the world goes before the solver, broadphase and dispatcher it
// uses.
BulletContext::~BulletContext() = default;

}  // namespace Engine::detail
