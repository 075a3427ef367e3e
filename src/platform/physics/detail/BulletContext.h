#pragma once

#include <memory>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace Engine::detail {

/// Keeps a trigger riding on a body from pairing with that body or the body's other riders,
/// on top of the group test.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

/// The Bullet objects of one world, set up the way the engine expects: fixed single steps, no
/// Bullet damping or sleep (the engine does its own), bounding boxes refreshed only for what moves.
class BulletContext {
public:
    BulletContext();
    ~BulletContext();
    BulletContext(const BulletContext&) = delete;
    BulletContext& operator=(const BulletContext&) = delete;

    btDiscreteDynamicsWorld& World() { return *world_; }
    const btDiscreteDynamicsWorld& World() const { return *world_; }
    btCollisionDispatcher& Dispatcher() { return *dispatcher_; }

private:
    PairFilter filter_;  // first: the pair cache holds it until the world is gone
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace Engine::detail
