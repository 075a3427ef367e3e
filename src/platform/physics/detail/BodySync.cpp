// Keeping nodes and bodies in step around each fixed step, drag and the sleep test.

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/PhysicsState.h"
#include "platform/scene/SceneNode.h"

namespace Engine::detail {

namespace {

// How long a body must stay below its sleep threshold before it sleeps.
constexpr float kSleepDelay = 0.4f;

int DepthOf(const SceneNode& node) {
    int depth = 0;
    for (const SceneNode* n = node.Parent(); n; n = n->Parent()) ++depth;
    return depth;
}

}  // namespace

void PhysicsState::SyncFromScene() {
    // Parents, scales and body assignments change without telling us: look every step.
    structureDirty_ = true;
    ApplyStructure();
    for (auto& collider : colliders_) {
        if (!collider->IsSolidPart()) SyncOwnObject(*collider);
    }
    for (auto& body : bodies_) SyncBody(*body);
    SyncHinges();
    if (writeOrderDirty_) SortWriteOrder();
}

void PhysicsState::SyncOwnObject(ColliderProxy& collider) {
    if (!collider.object) return;
    Vec3 position;
    Quat rotation;
    PoseInAncestor(collider.component->Node(), nullptr, collider.component->Center(), position, rotation);
    if (collider.posed && SameBits(position, collider.relPosition) && SameBits(rotation, collider.relRotation)) return;
    collider.relPosition = position;
    collider.relRotation = rotation;
    collider.posed = true;
    collider.object->setWorldTransform(MakeTransform(position, rotation));
    bullet_.World().updateSingleAabb(collider.object.get());
}

void PhysicsState::SyncSolidPart(ColliderProxy& collider, BodyProxy& body) {
    Vec3 position;
    Quat rotation;
    PoseInAncestor(collider.component->Node(), &body.component->Node(), collider.component->Center(), position, rotation);
    if (collider.posed && SameBits(position, collider.relPosition) && SameBits(rotation, collider.relRotation)) return;
    collider.relPosition = position;
    collider.relRotation = rotation;
    collider.posed = true;
    body.compound->updateChildTransform(collider.childIndex, MakeTransform(position - body.comOffset, rotation), true);
    // The part moved inside the body: its mass sits elsewhere now.
    body.massDirty = true;
}

void PhysicsState::SyncBody(BodyProxy& body) {
    if (!body.inWorld) return;
    const SceneNode& node = body.component->Node();
    const int depth = DepthOf(node);
    if (depth != body.depth) {
        body.depth = depth;
        writeOrderDirty_ = true;
    }
    for (ColliderProxy* solid : body.solids) SyncSolidPart(*solid, body);
    if (body.massDirty) ApplyMassProperties(body);

    btRigidBody& rb = *body.body;
    const Vec3 position = node.Position();
    const Quat rotation = node.Rotation();
    const btTransform transform = MakeTransform(position + rotation * body.comOffset, rotation);
    body.movedByNode = false;
    if (body.kinematicInWorld) {
        // Bullet turns the move since the last step into the velocity it pushes with.
        body.movedByNode = !SameBits(position, body.nodePosition) || !SameBits(rotation, body.nodeRotation);
        rb.setWorldTransform(transform);
        if (body.freshPose) rb.setInterpolationWorldTransform(transform);
    } else if (body.freshPose || !SameBits(position, body.nodePosition) || !SameBits(rotation, body.nodeRotation)) {
        // Code moved the node: the body jumps there, keeping its velocity.
        rb.setWorldTransform(transform);
        rb.setInterpolationWorldTransform(transform);
        bullet_.World().updateSingleAabb(&rb);
        if (!body.freshPose) {
            rb.activate(true);
            body.sleepTimer = 0;
        }
    }
    body.freshPose = false;
    body.nodePosition = position;
    body.nodeRotation = rotation;
}

void PhysicsState::SortWriteOrder() {
    writeOrder_.clear();
    for (auto& body : bodies_) writeOrder_.push_back(body.get());
    // Registration order among equals; std::sort allocates nothing, unlike a stable sort.
    std::sort(writeOrder_.begin(), writeOrder_.end(), [](const BodyProxy* a, const BodyProxy* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->serial < b->serial;
    });
    writeOrderDirty_ = false;
}

void PhysicsState::WriteBack() {
    for (BodyProxy* body : writeOrder_) {
        if (!body->inWorld || body->kinematicInWorld) continue;
        const btRigidBody& rb = *body->body;
        if (rb.getActivationState() == ISLAND_SLEEPING) continue;
        const btTransform& transform = rb.getWorldTransform();
        const Quat rotation = FromBullet(transform.getRotation());
        const Vec3 position = FromBullet(transform.getOrigin()) - rotation * body->comOffset;
        SceneNode& node = body->component->Node();
        node.SetPosition(position);
        node.SetRotation(rotation);
        // What the node reads back (not what we wrote) is what tells a later move by code apart.
        body->nodePosition = node.Position();
        body->nodeRotation = node.Rotation();
    }
}

void PhysicsState::ApplyDrag(float dt) {
    for (auto& body : bodies_) {
        if (!body->inWorld || body->kinematicInWorld || !body->body->isActive()) continue;
        const RigidBody& component = *body->component;
        btRigidBody& rb = *body->body;
        if (component.Drag() > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + component.Drag() * dt));
        if (component.AngularDrag() > 0) {
            rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + component.AngularDrag() * dt));
        }
    }
}

void PhysicsState::JudgeSleep(float dt) {
    for (auto& body : bodies_) {
        if (!body->inWorld || body->kinematicInWorld) continue;
        btRigidBody& rb = *body->body;
        if (rb.getActivationState() == ISLAND_SLEEPING) {
            body->wasSleeping = true;
            continue;
        }
        if (body->wasSleeping) {
            // Woken by the simulation (a touch from an awake body): the wait starts again.
            body->wasSleeping = false;
            body->sleepTimer = 0;
        }
        const btVector3 v = rb.getLinearVelocity();
        const btVector3 w = rb.getWorldTransform().getBasis().transpose() * rb.getAngularVelocity();
        const float mass = std::max(body->component->Mass(), 1e-6f);
        const float energy = 0.5f * static_cast<float>(v.length2()) +
                             0.5f * (body->inertia.x * static_cast<float>(w.x() * w.x()) + body->inertia.y * static_cast<float>(w.y() * w.y()) + body->inertia.z * static_cast<float>(w.z() * w.z())) / mass;
        body->sleepTimer = energy < body->component->SleepThreshold() ? body->sleepTimer + dt : 0.0f;
        // Bullet puts a whole island to sleep once every body in it asks to.
        if (body->sleepTimer >= kSleepDelay) rb.setActivationState(WANTS_DEACTIVATION);
    }
}

}  // namespace Engine::detail
