/*
 * Mirrors the scene's colliders, bodies and hinges into Bullet's world through one proxy each.
 * Adding or marking a component changes only proxies and flags, while removing one unhooks it from
 * Bullet at once; ApplyStructure later does the building. It works in a fixed order: owners, shape
 * changes, dirty bodies out of the world, colliders, then bodies or just their mass. A solid
 * collider under a body becomes a child of that body's compound, while triggers and bodiless
 * solids get a static collision object of their own. Shapes and objects given up on the way are
 * parked in two spare lists, from which later rebuilds draw first.
 */
#include "platform/physics/detail/PhysicsState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/device/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/scene/SceneNode.h"

namespace Engine::detail {

namespace {

// Only a starting capacity; a body with more colliders makes its lists grow.
constexpr size_t kReservedCollidersPerBody = 8;
// Spare shapes and objects kept at most; past it a leaving collider's are freed.
constexpr size_t kMaxSpares = 512;

// Bullet multiplies the two objects' friction; this gives 0.6 for any pair of our colliders.
constexpr float kFrictionPerObject = 0.7745967f;
constexpr float kDefaultBoxMargin = 0.04f;

// Expects dimensions with the node's scale already applied. The caller owns the result, which is
// null for a kind not listed.
std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeDims& dims) {
    switch (dims.kind) {
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBullet(dims.halfExtents));
            // The margin lies inside the box; thin boxes need a thinner one.
            const float thinnest = std::min(dims.halfExtents.x, std::min(dims.halfExtents.y, dims.halfExtents.z));
            // A thinnest half extent of 0.16 or more gets the full 0.04; one of 0.02 gets 0.005.
            box->setMargin(std::min(kDefaultBoxMargin, thinnest * 0.25f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(dims.radius);
        case ColliderShape::Kind::Capsule: {
            // Bullet wants the distance between the cap centres, not the full length: radius 0.5
            // and halfSegment 0.5 give a segment of 1 and a capsule 2 long.
            const float segment = 2.0f * dims.halfSegment;
            if (dims.axis == 0) return std::make_unique<btCapsuleShapeX>(dims.radius, segment);
            if (dims.axis == 2) return std::make_unique<btCapsuleShapeZ>(dims.radius, segment);
            // An axis other than 0 or 2 ends here, as Bullet's plain capsule stands along Y.
            return std::make_unique<btCapsuleShape>(dims.radius, segment);
        }
    }
    return nullptr;
}

// Unlike ==, this tells 0.0f from -0.0f and finds a NaN equal to one with the same bits.
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// To the bit, zeros' signs included: a spare shape stands in for a new one only if it is the
// very shape MakeBulletShape would build.
bool SameDims(const ShapeDims& a, const ShapeDims& b) {
    return a.kind == b.kind && SameFloat(a.halfExtents.x, b.halfExtents.x) && SameFloat(a.halfExtents.y, b.halfExtents.y) &&
           SameFloat(a.halfExtents.z, b.halfExtents.z) && SameFloat(a.radius, b.radius) &&
           SameFloat(a.halfSegment, b.halfSegment) && a.axis == b.axis;
}

// Compares the unscaled settings with plain ==, so a zero that only changes its sign does not
// count as a new shape.
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && SameBits(a.size, b.size) && a.radius == b.radius && a.height == b.height && a.axis == b.axis;
}

}  // namespace

PhysicsState::PhysicsState() {
    delivering_.reserve(128);
    // Each push to the spare lists first checks kMaxSpares, so with this room reserved they do not
    // reallocate.
    spareShapes_.reserve(kMaxSpares);
    spareObjects_.reserve(kMaxSpares);
}

// Unhooks everything from the world while the proxies still exist. Constraints go first because
// they refer to the bodies.
PhysicsState::~PhysicsState() {
    btDiscreteDynamicsWorld& world = bullet_.World();
    for (auto& hinge : hinges_) DropHinge(*hinge);
    for (auto& body : bodies_) {
        if (body->inWorld) world.removeRigidBody(body->body.get());
    }
    for (auto& collider : colliders_) DropOwnObject(*collider);
}

// --- registration

ColliderProxy& PhysicsState::AddCollider(Collider& collider) {
    // Held by pointer, so the returned reference stays good when colliders_ grows or moves its
    // entries.
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->component = &collider;
    // One counter serves colliders, bodies and hinges, so a serial is unique among them and rises
    // in registration order. RebuildBody sorts by it.
    proxy->serial = nextSerial_++;
    colliders_.push_back(std::move(proxy));
    structureDirty_ = true;
    return *colliders_.back();
}

// Clears what refers to the proxy before the erase destroys it; the caller's reference is dead
// afterwards.
void PhysicsState::RemoveCollider(ColliderProxy& collider) {
    triggers_.Forget(collider);
    if (collider.owner) {
        // The owner's compound points at this collider's shape: take the body out before the
        // shape goes, and rebuild it without the collider later.
        if (collider.IsSolidPart()) TakeOutOfWorld(*collider.owner);
        // Done for a riding trigger too, because body.triggers is refilled only in RebuildBody.
        MarkBodyDirty(*collider.owner);
        SetOwner(collider, nullptr);
    }
    // The object points at the shape, so it leaves the world before the shape is given up.
    DropOwnObject(collider);
    KeepShape(collider);
    colliders_.erase(std::find_if(colliders_.begin(), colliders_.end(),
                                  [&collider](const auto& p) { return p.get() == &collider; }));
    structureDirty_ = true;
}

// Builds ahead of time what RebuildCollider will ask for. The spare shape is found later only if
// the collider's shape and scale still give the same dimensions to the bit.
void PhysicsState::PrepareSpares(const Collider& collider) {
    const SceneNode& node = collider.Node();
    const ShapeDims dims = ScaleShape(collider.Shape(), node.LossyScale());
    if (spareShapes_.size() < kMaxSpares) spareShapes_.push_back({dims, MakeBulletShape(dims)});
    // A body's solid part is a child of its compound and has no object of its own.
    bool onBody = false;
    // Looks for the component on the node and its ancestors rather than for a proxy, so it works
    // before the body has been registered.
    for (const SceneNode* n = &node; n && !onBody; n = n->Parent()) onBody = n->GetComponent<RigidBody>() != nullptr;
    if ((collider.IsTrigger() || !onBody) && spareObjects_.size() < kMaxSpares) {
        spareObjects_.push_back(std::make_unique<btCollisionObject>());
    }
}

BodyProxy& PhysicsState::AddBody(RigidBody& body) {
    auto proxy = std::make_unique<BodyProxy>();
    proxy->component = &body;
    proxy->serial = nextSerial_++;
    proxy->compound = std::make_unique<btCompoundShape>();
    // Bullet takes a mass of zero to mean a static body, hence the floor. The inertia passed below
    // is a placeholder until ApplyMassProperties works out the real one.
    const float mass = std::max(body.Mass(), 1e-6f);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, proxy->compound.get(), btVector3(mass, mass, mass) * 0.1f);
    proxy->body = std::make_unique<btRigidBody>(info);
    // Pointer and index belong together: the pair filter reads the index to know which proxy type
    // to cast the pointer to.
    proxy->body->setUserPointer(proxy.get());
    proxy->body->setUserIndex(kRoleBody);
    // Rebuilding the compound in play (a collider switched off, a rider re-parented) refills
    // these lists: room for a body's usual handful of colliders keeps that from allocating.
    proxy->owned.reserve(kReservedCollidersPerBody);
    proxy->solids.reserve(kReservedCollidersPerBody);
    proxy->triggers.reserve(kReservedCollidersPerBody);
    // Grows with slack: with two bodies present and a capacity of 2, the third asks for room for
    // 6.
    if (writeOrder_.capacity() < bodies_.size() + 1) writeOrder_.reserve(2 * (bodies_.size() + 1));
    // emplace leaves an existing entry alone, so the first body keeps the node. BodyOn never finds
    // the second, which is why it owns no colliders.
    if (!bodyByNode_.emplace(&body.Node(), proxy.get()).second) {
        ++secondBodies_;
        Log::Warning("node " + body.Node().Path() + " has two rigid bodies; the second one gets no colliders");
    }
    bodies_.push_back(std::move(proxy));
    structureDirty_ = true;
    writeOrderDirty_ = true;
    return *bodies_.back();
}

void PhysicsState::RemoveBody(BodyProxy& body) {
    // Constraints refer to the btRigidBody, so they are dropped before it leaves the world.
    DetachHingesOf(body);
    TakeOutOfWorld(body);
    for (ColliderProxy* collider : body.owned) {
        // A rider's object names its body to the pair filter; it is rebuilt for its new owner.
        DropOwnObject(*collider);
        // Set directly, since SetOwner would edit the list being walked. The dirty flag is needed
        // as well: if no other body is found above the collider, ResolveOwners sees null equal to
        // null and would not mark it.
        collider->owner = nullptr;
        collider->dirty = true;
    }
    body.owned.clear();
    const SceneNode* node = &body.component->Node();
    auto it = bodyByNode_.find(node);
    // The entry may belong to another body on the same node, and then it must stay.
    if (it != bodyByNode_.end() && it->second == &body) {
        bodyByNode_.erase(it);
        // A second body on the same node (a content mistake) takes over; only then are the bodies
        // searched, so taking a room apart stays linear.
        for (size_t i = 0; secondBodies_ > 0 && i < bodies_.size(); ++i) {
            BodyProxy& other = *bodies_[i];
            if (&other != &body && &other.component->Node() == node) {
                bodyByNode_.emplace(node, &other);
                --secondBodies_;
                break;
            }
        }
    } else if (secondBodies_ > 0) {
        // The leaving body was itself a surplus one without a map entry, so only the count
        // changes.
        --secondBodies_;
    }
    // writeOrder_ holds plain pointers, so this one goes before the proxy is destroyed below.
    writeOrder_.erase(std::remove(writeOrder_.begin(), writeOrder_.end(), &body), writeOrder_.end());
    bodies_.erase(std::find_if(bodies_.begin(), bodies_.end(), [&body](const auto& p) { return p.get() == &body; }));
    structureDirty_ = true;
    writeOrderDirty_ = true;
}

// Leaves structureDirty_ alone: SyncHinges goes through all hinges itself and builds the
// constraint once the bodies are in the world.
HingeProxy& PhysicsState::AddHinge(HingeJoint& hinge) {
    auto proxy = std::make_unique<HingeProxy>();
    proxy->component = &hinge;
    proxy->serial = nextSerial_++;
    hinges_.push_back(std::move(proxy));
    return *hinges_.back();
}

void PhysicsState::RemoveHinge(HingeProxy& hinge) {
    DropHinge(hinge);
    hinges_.erase(std::find_if(hinges_.begin(), hinges_.end(), [&hinge](const auto& p) { return p.get() == &hinge; }));
}

// The owner is marked too, because its compound may hold the shape that is about to be replaced.
void PhysicsState::MarkColliderDirty(ColliderProxy& collider) {
    collider.dirty = true;
    if (collider.owner) collider.owner->dirty = true;
    structureDirty_ = true;
}

void PhysicsState::MarkBodyDirty(BodyProxy& body) {
    body.dirty = true;
    structureDirty_ = true;
}

// Lighter than MarkBodyDirty: a body with only this flag stays in the world and keeps its compound
// children.
void PhysicsState::MarkMassDirty(BodyProxy& body) {
    body.massDirty = true;
    structureDirty_ = true;
}

// Looks at this exact node, not its ancestors; null if no body is registered there.
BodyProxy* PhysicsState::BodyOn(const SceneNode& node) const {
    auto it = bodyByNode_.find(&node);
    return it == bodyByNode_.end() ? nullptr : it->second;
}

// --- structure

void PhysicsState::ApplyStructure() {
    if (!structureDirty_) return;
    // Cleared before the passes because the marks they make raise it again. After a round that
    // found changes, the next call therefore runs once more.
    structureDirty_ = false;
    ResolveOwners();
    NoticeShapeChanges();
    // Bodies leave the world before their colliders' shapes are replaced: a compound in the
    // world must never point at a freed shape.
    for (auto& body : bodies_) {
        if (body->dirty) TakeOutOfWorld(*body);
    }
    // Colliders come before bodies, as RebuildBody hangs their new shapes into the compounds.
    for (auto& collider : colliders_) {
        if (collider->dirty) RebuildCollider(*collider);
    }
    for (auto& body : bodies_) {
        if (body->dirty) {
            // RebuildBody runs the mass pass itself, so a body with both flags needs only this
            // branch.
            RebuildBody(*body);
        } else if (body->massDirty) {
            ApplyMassProperties(*body);
        }
    }
}

void PhysicsState::ResolveOwners() {
    for (auto& collider : colliders_) {
        BodyProxy* owner = nullptr;
        // The nearest body wins, starting at the collider's own node: with body B on a node
        // between the collider and body A, B owns it.
        for (const SceneNode* n = &collider->component->Node(); n && !owner; n = n->Parent()) owner = BodyOn(*n);
        if (owner == collider->owner) continue;
        if (collider->owner) {
            if (collider->IsSolidPart()) TakeOutOfWorld(*collider->owner);
            MarkBodyDirty(*collider->owner);
        }
        // The object's collision group was chosen for the old owner, so it cannot be kept.
        // RebuildCollider makes another if one is still needed.
        DropOwnObject(*collider);
        SetOwner(*collider, owner);
        collider->dirty = true;
        if (owner) MarkBodyDirty(*owner);
    }
}

// Changes only the links; marking things dirty is left to the caller. Removal fills the gap with
// the last entry, so taking a from a, b, c leaves c, b. That is fine because RebuildBody sorts the
// list before using it.
void PhysicsState::SetOwner(ColliderProxy& collider, BodyProxy* owner) {
    if (collider.owner) {
        std::vector<ColliderProxy*>& list = collider.owner->owned;
        const auto at = std::find(list.begin(), list.end(), &collider);
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
    }
    collider.owner = owner;
    if (owner) owner->owned.push_back(&collider);
}

// Compares each component with the values kept by its last RebuildCollider. Using the lossy scale
// also catches a change of scale on an ancestor.
void PhysicsState::NoticeShapeChanges() {
    for (auto& collider : colliders_) {
        if (collider->dirty) continue;
        const Collider& component = *collider->component;
        if (component.IsTrigger() != collider->isTrigger || !SameShape(component.Shape(), collider->shape) ||
            !SameBits(component.Node().LossyScale(), collider->builtScale)) {
            MarkColliderDirty(*collider);
        }
    }
}

// May be called for a body that is already out; the compound is emptied and the body marked either
// way. It does not raise structureDirty_, which is up to the caller.
void PhysicsState::TakeOutOfWorld(BodyProxy& body) {
    if (body.inWorld) {
        bullet_.World().removeRigidBody(body.body.get());
        body.inWorld = false;
    }
    btCompoundShape& compound = *body.compound;
    // Bullet fills a removed child's place with the last one, so going from the end moves nothing.
    for (int i = compound.getNumChildShapes() - 1; i >= 0; --i) compound.removeChildShapeByIndex(i);
    for (ColliderProxy* solid : body.solids) solid->childIndex = -1;
    body.solids.clear();
    body.dirty = true;
}

void PhysicsState::DropOwnObject(ColliderProxy& collider) {
    if (!collider.object) return;
    bullet_.World().removeCollisionObject(collider.object.get());
    if (spareObjects_.size() < kMaxSpares) {
        // A parked object keeps its old shape and user pointers until TakeObject makes it new.
        spareObjects_.push_back(std::move(collider.object));
    } else {
        collider.object.reset();
    }
}

std::unique_ptr<btCollisionObject> PhysicsState::TakeObject() {
    if (spareObjects_.empty()) return std::make_unique<btCollisionObject>();
    std::unique_ptr<btCollisionObject> object = std::move(spareObjects_.back());
    spareObjects_.pop_back();
    // Made new where it lies, so it starts exactly as a new one would.
    object->~btCollisionObject();
    // Constructing in the same block takes no memory and keeps the address held by the unique_ptr.
    new (object.get()) btCollisionObject();
    return object;
}

// Call only once no collision object or compound uses the shape any more, since it may be handed
// to another collider or freed.
void PhysicsState::KeepShape(ColliderProxy& collider) {
    if (!collider.bulletShape) return;
    if (spareShapes_.size() < kMaxSpares) {
        // The proxy may be destroyed while its shape waits among the spares.
        collider.bulletShape->setUserPointer(nullptr);
        spareShapes_.push_back({collider.dims, std::move(collider.bulletShape)});
    } else {
        collider.bulletShape.reset();
    }
}

std::unique_ptr<btCollisionShape> PhysicsState::TakeShape(const ShapeDims& dims) {
    // Searches from the most recently parked. The order of the list does not matter, so the last
    // entry fills the gap.
    for (size_t i = spareShapes_.size(); i-- > 0;) {
        if (!SameDims(spareShapes_[i].dims, dims)) continue;
        std::unique_ptr<btCollisionShape> shape = std::move(spareShapes_[i].shape);
        spareShapes_[i] = std::move(spareShapes_.back());
        spareShapes_.pop_back();
        return shape;
    }
    return MakeBulletShape(dims);
}

void PhysicsState::RebuildCollider(ColliderProxy& collider) {
    DropOwnObject(collider);
    KeepShape(collider);
    const Collider& component = *collider.component;
    const SceneNode& node = component.Node();
    // These copies are what NoticeShapeChanges compares against, so they must be the values the
    // shape is built from.
    collider.shape = component.Shape();
    collider.builtScale = node.LossyScale();
    collider.isTrigger = component.IsTrigger();
    collider.dims = ScaleShape(collider.shape, collider.builtScale);
    collider.bulletShape = TakeShape(collider.dims);
    collider.bulletShape->setUserPointer(&collider);
    collider.childIndex = -1;
    // A solid part's place in its body is worked out only in RebuildBody.
    collider.posed = false;
    collider.dirty = false;
    if (collider.IsSolidPart()) return;  // joins its body's compound when the body is rebuilt

    std::unique_ptr<btCollisionObject> object = TakeObject();
    object->setCollisionShape(collider.bulletShape.get());
    object->setUserPointer(&collider);
    object->setUserIndex(kRoleCollider);
    object->setFriction(kFrictionPerObject);
    object->setRestitution(0);
    // Static even for a trigger riding on a body: the solver does not move it. The extra flag for
    // triggers keeps overlaps reported but stops them from pushing anything.
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // With no ancestor given, the result is the pose in the world. For solid parts the same two
    // fields hold the pose relative to the body's node.
    PoseInAncestor(node, nullptr, component.Center(), collider.relPosition, collider.relRotation);
    object->setWorldTransform(MakeTransform(collider.relPosition, collider.relRotation));
    collider.posed = true;
    // A riding trigger's mask includes static solids and fixed triggers; a fixed trigger's mask
    // has neither.
    const int group = !collider.isTrigger ? kGroupStatic : (collider.owner ? kGroupBodyTrigger : kGroupStaticTrigger);
    bullet_.World().addCollisionObject(object.get(), group, FilterMaskOf(group));
    // Triggers stay awake so that their pairs are refreshed every step, sleeping bodies included;
    // static solids sleep so that they cost nothing until something comes near.
    object->forceActivationState(collider.isTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    collider.object = std::move(object);
}

// Expects the body to be out of the world with an empty compound and its colliders already
// rebuilt, as ApplyStructure arranges.
void PhysicsState::RebuildBody(BodyProxy& body) {
    body.solids.clear();
    body.triggers.clear();
    // Children in registration order, as pairs and events are.
    std::sort(body.owned.begin(), body.owned.end(), [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
    for (ColliderProxy* collider : body.owned) (collider->isTrigger ? body.triggers : body.solids).push_back(collider);
    const SceneNode& node = body.component->Node();
    for (size_t i = 0; i < body.solids.size(); ++i) {
        ColliderProxy& solid = *body.solids[i];
        // The compound starts empty and is filled in this order, so the list index is also
        // Bullet's child index. ApplyMassProperties relies on that.
        solid.childIndex = static_cast<int>(i);
        PoseInAncestor(solid.component->Node(), &node, solid.component->Center(), solid.relPosition, solid.relRotation);
        solid.posed = true;
        body.compound->addChildShape(MakeTransform(solid.relPosition, solid.relRotation), solid.bulletShape.get());
    }
    body.comOffset = Vec3::Zero();  // children sit at their node offsets until the mass pass moves them
    body.freshPose = true;
    // The body is not in the world yet, so this moves the children but leaves placing the body to
    // the lines below.
    ApplyMassProperties(body);

    btRigidBody& rb = *body.body;
    rb.setCollisionShape(body.compound.get());
    const Vec3 position = node.Position();
    const Quat rotation = node.Rotation();
    // Bullet's origin is the centre of mass, not the node. An unrotated node at (0, 0, 0) with
    // comOffset (0, 1, 0) puts the body at (0, 1, 0).
    const btTransform transform = MakeTransform(position + rotation * body.comOffset, rotation);
    rb.setWorldTransform(transform);
    // Bullet takes a kinematic body's velocity from the difference between these two transforms;
    // an old one here would show up as a sudden jump in speed.
    rb.setInterpolationWorldTransform(transform);
    body.nodePosition = position;
    body.nodeRotation = rotation;

    const bool kinematic = body.component->IsKinematic();
    // Without solid parts the group is 0 and so is its mask: the body is simulated but pairs with
    // nothing.
    const int group = body.solids.empty() ? 0 : (kinematic ? kGroupKinematic : kGroupDynamic);
    bullet_.World().addRigidBody(&rb, group, FilterMaskOf(group));
    body.inWorld = true;
    body.kinematicInWorld = kinematic;
    if (kinematic) {
        // Bullet skips sleeping bodies when it derives kinematic velocities, so this one must stay
        // awake.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (rb.getActivationState() != ISLAND_SLEEPING) {
        // A sleeping body stays asleep through a rebuild. Forcing is needed for the rest, since
        // setActivationState will not leave the DISABLE_DEACTIVATION of a body that was kinematic
        // before.
        rb.forceActivationState(ACTIVE_TAG);
    }
    body.dirty = false;
    writeOrderDirty_ = true;
}

// The result is an offset from the node along the node's own axes, with scale applied but not
// rotation.
void PhysicsState::ComputeCenterOfMass(BodyProxy& body) {
    const RigidBody& component = *body.component;
    if (!component.automaticCenterOfMass_) {
        body.comOffset = Vec3::Scale(component.Node().LossyScale(), component.centerOfMass_);
        return;
    }
    Vec3 weighted;
    float volume = 0;
    for (const ColliderProxy* solid : body.solids) {
        // Weighting by volume treats all parts as equally dense: volume 1 at x = 0 and volume 3 at
        // x = 4 give a centre at x = 3.
        const float v = Volume(solid->dims);
        weighted += solid->relPosition * v;
        volume += v;
    }
    body.comOffset = volume > 0 ? weighted / volume : Vec3::Zero();
}

// Runs inside RebuildBody and also alone on a body in the world. Both need each solid's childIndex
// and relative pose to be set.
void PhysicsState::ApplyMassProperties(BodyProxy& body) {
    const RigidBody& component = *body.component;
    btRigidBody& rb = *body.body;
    const float mass = std::max(component.Mass(), 1e-6f);

    const Vec3 oldCom = body.comOffset;
    ComputeCenterOfMass(body);
    btCompoundShape& compound = *body.compound;
    for (const ColliderProxy* solid : body.solids) {
        // The false puts off the bounding box, which is recalculated once after the loop.
        compound.updateChildTransform(solid->childIndex,
                                      MakeTransform(solid->relPosition - body.comOffset, solid->relRotation), false);
    }
    compound.recalculateLocalAabb();

    // The inertia of the parts about the common centre, kept to its diagonal.
    float volume = 0;
    for (const ColliderProxy* solid : body.solids) volume += Volume(solid->dims);
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const ColliderProxy* solid : body.solids) {
        // Mass is shared out by volume: 10 over volumes 1 and 3 gives 2.5 and 7.5.
        const float partMass = volume > 0 ? mass * Volume(solid->dims) / volume : 0;
        const Vec3 principal = LocalInertia(solid->dims, partMass);
        const btMatrix3x3 r(ToBullet(solid->relRotation));
        // Turns the part's principal inertia from its own axes into the body's, as R * D *
        // transpose(R); scaled() multiplies the columns of r.
        tensor += r.scaled(ToBullet(principal)) * r.transpose();
        const btVector3 d = ToBullet(solid->relPosition - body.comOffset);
        // The parallel axis term for a part away from the centre: for d = (2, 0, 0) and a part
        // mass of 3 it adds 0, 12 and 12 to the diagonal.
        const btMatrix3x3 pointMass(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),  //
                                    -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),  //
                                    -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
        tensor += pointMass.scaled(btVector3(partMass, partMass, partMass));
    }
    Vec3 inertia = {static_cast<float>(tensor[0][0]), static_cast<float>(tensor[1][1]), static_cast<float>(tensor[2][2])};
    if (volume <= 0) inertia = Vec3{mass, mass, mass} * 0.1f;  // no solid part: as a small ball
    // Bullet reads a zero inertia as infinite, and the body could not turn about that axis.
    inertia = Vec3::Max(inertia, {1e-6f, 1e-6f, 1e-6f});
    body.inertia = inertia;

    if (component.IsKinematic()) {
        // A mass of zero makes Bullet raise the static flag, so the flags are corrected after this
        // call, not before.
        rb.setMassProps(0, btVector3(0, 0, 0));
        // Kinematic, not static: Bullet derives its velocity from how far its node moved.
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        rb.setMassProps(mass, ToBullet(inertia));
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    rb.updateInertiaTensor();
    rb.setLinearFactor(ToBullet(component.LinearFactor()));
    rb.setAngularFactor(ToBullet(component.AngularFactor()));
    rb.setDamping(0, 0);             // drag is ours (ApplyDrag)
    rb.setSleepingThresholds(0, 0);  // so is sleep (JudgeSleep)
    rb.setFriction(kFrictionPerObject);
    rb.setRestitution(0);
    // Otherwise Bullet would overwrite each body's own gravity with the world's, both on adding
    // the body and on a change of world gravity.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Comes after the mass is set, because Bullet turns the acceleration into a force using the
    // mass it holds.
    ApplyGravity(body);

    if (!SameBits(oldCom, body.comOffset) && body.inWorld) {
        // The node stays put; the simulated frame moves to the new centre.
        const SceneNode& node = component.Node();
        const btTransform transform = MakeTransform(node.Position() + node.Rotation() * body.comOffset, node.Rotation());
        rb.setWorldTransform(transform);
        rb.setInterpolationWorldTransform(transform);
        // The world does not refresh every box each step, so a sleeping body moved here would keep
        // its old one.
        bullet_.World().updateSingleAabb(&rb);
    }
    body.massDirty = false;
}

void PhysicsState::ApplyGravity(BodyProxy& body) {
    const bool falls = body.component->UsesGravity() && !body.component->IsKinematic();
    body.body->setGravity(falls ? ToBullet(gravity_) : btVector3(0, 0, 0));
}

void PhysicsState::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    bullet_.World().setGravity(ToBullet(gravity));
    // The bodies ignore the world's gravity, so each is given the new value itself.
    for (auto& body : bodies_) ApplyGravity(*body);
}

// The hinges stay registered and lose only their constraint and body pointers. SyncHinges builds
// them again when it finds bodies to join.
void PhysicsState::DetachHingesOf(const BodyProxy& body) {
    for (auto& hinge : hinges_) {
        if (hinge->own != &body && hinge->connected != &body) continue;
        DropHinge(*hinge);
        hinge->own = nullptr;
        hinge->connected = nullptr;
    }
}

// A ring: once full, each new ray replaces the oldest. With room for 4, the fifth ray lands in
// slot 0 and the count stays at 4.
void PhysicsState::RecordRay(Vec3 from, Vec3 to, bool hit) {
    rays_[static_cast<size_t>(rayNext_)] = {from, to, hit};
    rayNext_ = (rayNext_ + 1) % kMaxRays;
    rayCount_ = std::min(rayCount_ + 1, kMaxRays);
}

}  // namespace Engine::detail
