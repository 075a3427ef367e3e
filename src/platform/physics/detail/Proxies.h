#pragma once

// The world's records of the components it simulates, and what Bullet holds for each.

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/ShapeGeometry.h"

namespace Engine {
class RigidBody;
class HingeJoint;
class SceneNode;
}  // namespace Engine

namespace Engine::detail {

struct BodyProxy;

/// What a Bullet collision object stands for (its user index); the user pointer is the proxy.
enum ObjectRole : int { kRoleNone = 0,
                        kRoleBody = 1,
                        kRoleCollider = 2 };

/// Broadphase groups. Static and kinematic solids never pair with each other; a trigger riding
/// on a body pairs with everything, a static trigger with everything that moves.
enum FilterGroup : int {
    kGroupDynamic = 1 << 0,
    kGroupStatic = 1 << 1,
    kGroupKinematic = 1 << 2,
    kGroupStaticTrigger = 1 << 3,
    kGroupBodyTrigger = 1 << 4,
};
int FilterMaskOf(int group);

struct ColliderProxy {
    Collider* component = nullptr;
    uint32_t serial = 0;  // registration order: the order of pairs, events and compound children

    // As built.
    ColliderShape shape;
    Vec3 builtScale;
    ShapeDims dims;
    bool isTrigger = false;
    std::unique_ptr<btCollisionShape> bulletShape;
    // The collider's own object: a static solid, or any trigger. Null for a body's solid part.
    std::unique_ptr<btCollisionObject> object;

    BodyProxy* owner = nullptr;  // the body it moves with; null when static
    int childIndex = -1;         // its child in the owner's compound (solid parts only)
    // Pose in the owner's unscaled node frame (or the world) as last given to Bullet.
    Vec3 relPosition;
    Quat relRotation;
    bool posed = false;
    bool dirty = true;  // shape or placement must be rebuilt

    bool IsSolidPart() const { return owner && !isTrigger; }
};

struct BodyProxy {
    RigidBody* component = nullptr;
    uint32_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderProxy*> owned;     // every collider whose owner it is, in no order
    std::vector<ColliderProxy*> solids;    // compound children, in order
    std::vector<ColliderProxy*> triggers;  // triggers riding on the body

    Vec3 comOffset;     // centre of mass in the node's unscaled frame
    Vec3 inertia;       // principal moments used for the sleep test
    Vec3 nodePosition;  // the node's pose as last read or written, to notice code moving it
    Quat nodeRotation;
    int depth = 0;  // hierarchy depth: parents write their poses before their children
    float sleepTimer = 0;
    bool wasSleeping = false;
    bool kinematicInWorld = false;
    bool inWorld = false;
    bool dirty = true;         // compound, mass and world membership must be rebuilt
    bool massDirty = true;     // mass, inertia or centre of mass must be recomputed
    bool freshPose = true;     // next sync places the body without deriving a velocity
    bool movedByNode = false;  // a kinematic body whose node moved since the last step
};

struct HingeProxy {
    HingeJoint* component = nullptr;
    uint32_t serial = 0;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyProxy* own = nullptr;
    BodyProxy* connected = nullptr;
    Vec3 ownCom;  // centre-of-mass offsets the frames were built with
    Vec3 connectedCom;
    Vec3 worldAxis;  // the hinge axis in world space, refreshed each step
    bool rebuild = true;
    bool settingsDirty = true;
    bool warnedNoBody = false;
};

}  // namespace Engine::detail
