/*
 * Runs one Bullet world and ties it to scene components: the simulation data sits in a single
 * PhysicsState, and these methods fix the order of work on it. A step purges destroyed components,
 * pulls poses from the scene, simulates, writes poses back and gathers trigger overlaps; the
 * callbacks for those overlaps run in a separate call afterwards. Raycasts and the debug view
 * first apply pending structural changes. Registration links a component to its proxy in the
 * state, and a null proxy means the component is not registered.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/DebugDraw.h"
#include "platform/physics/detail/PhysicsState.h"
#include "platform/physics/detail/RayQuery.h"
#include "platform/scene/SceneNode.h"

namespace Engine {

using detail::TriggerEvent;
using detail::TriggerPhase;

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<detail::PhysicsState>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world (a scene torn down after it) must not call back into it.
    for (const auto& collider : state_->Colliders()) {
        // The proxies die with state_ after this body ends, so the components' raw pointers are
        // cleared while the lists can still be walked.
        collider->component->world_ = nullptr;
        collider->component->proxy_ = nullptr;
    }
    for (const auto& body : state_->Bodies()) {
        body->component->world_ = nullptr;
        body->component->proxy_ = nullptr;
    }
    for (const auto& hinge : state_->Hinges()) {
        hinge->component->world_ = nullptr;
        hinge->component->proxy_ = nullptr;
    }
}

// --- the frame's calls

void PhysicsWorld::Step(float dt) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!(dt > 0)) return;
    PurgeDead();
    state_->SyncFromScene();
    // Drag scales the velocity the step starts from, after the sync has settled mass and poses:
    // with drag 0.5 and dt 0.02 the velocity is divided by 1.01. Gravity added during the step is
    // not damped until the next one.
    state_->ApplyDrag(dt);
    // One step of exactly dt: the frame owns the fixed-step clock, not Bullet.
    state_->Bullet().World().stepSimulation(dt, 0, dt);
    // Runs before JudgeSleep, which only requests deactivation: this step's pose is already on the
    // node when Bullet later marks the body asleep and WriteBack starts skipping it.
    state_->WriteBack();
    state_->JudgeSleep(dt);
    state_->Triggers().Gather(state_->Bullet().Dispatcher());
    ++stepCount_;
}

void PhysicsWorld::DispatchTriggers() {
    std::vector<TriggerEvent>& events = state_->Delivering();
    state_->Triggers().TakeEvents(events);
    // A callback may disable, destroy or re-register colliders: each event checks that both of
    // its colliders are still the registrations it was made for.
    auto stillIn = [](const Collider* collider, uint32_t serial) {
        // The serial tells a fresh registration from the old one: a collider disabled and enabled
        // again has a proxy, but not the one this event was made for.
        return collider->IsAlive() && collider->proxy_ && collider->proxy_->serial == serial;
    };
    for (const TriggerEvent& event : events) {
        if (!stillIn(event.a, event.serialA) || !stillIn(event.b, event.serialB)) continue;
        DeliverTrigger(event.phase, *event.a, *event.b);
        // Checked again because the first delivery ran game code, and DeliverTrigger reads
        // self.proxy_ without a null test.
        if (!stillIn(event.a, event.serialA) || !stillIn(event.b, event.serialB)) continue;
        DeliverTrigger(event.phase, *event.b, *event.a);
    }
    events.clear();
}

void PhysicsWorld::DeliverTrigger(TriggerPhase phase, Collider& self, Collider& other) {
    // A trigger tells its own node and its body's node; a solid collider tells its body's node,
    // or its own when it has no body.
    SceneNode* own = &self.Node();
    SceneNode* bodyNode = self.proxy_->owner ? &self.proxy_->owner->component->Node() : nullptr;
    SceneNode* receivers[2] = {nullptr, nullptr};
    if (self.proxy_->isTrigger) {
        receivers[0] = own;
        // When the trigger sits on the body's own node, that node is listed once, so its
        // components do not hear the same event twice.
        if (bodyNode && bodyNode != own) receivers[1] = bodyNode;
    } else {
        receivers[0] = bodyNode ? bodyNode : own;
    }
    for (SceneNode* node : receivers) {
        // Tested at delivery, not when the list is built, because callbacks on the first node may
        // destroy the second.
        if (!node || !node->IsAlive()) continue;
        // Components added by a callback wait for the next event.
        const size_t count = node->Components().size();
        // Walks by index and rereads the size each time, since a callback may grow or shrink the
        // list. With 3 components at the start, one added is not reached, and one removed ends the
        // loop at 2.
        for (size_t i = 0; i < count && i < node->Components().size(); ++i) {
            Component& component = *node->Components()[i];
            if (!component.IsAlive()) continue;
            switch (phase) {
                case TriggerPhase::Enter: ComponentCallbacks::TriggerEnter(component, other); break;
                case TriggerPhase::Stay: ComponentCallbacks::TriggerStay(component, other); break;
                case TriggerPhase::Exit: ComponentCallbacks::TriggerExit(component, other); break;
            }
        }
    }
}

// --- queries

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
    const Vec3 unit = direction.Normalized();
    // An infinite maxDistance becomes 100000. NaN passes through std::min here and is then refused
    // by the negated test on length below.
    const float length = std::min(maxDistance, kMaxRayDistance);
    const bool finiteOrigin = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
    if (unit == Vec3::Zero() || !(length > 0) || !finiteOrigin) return false;
    // Brings in pending structural changes only. A caller that needs node moves made since the
    // last step calls SyncTransforms first.
    Prepare();

    const bool hitTriggers = triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers_);
    detail::RayQuery query(origin, unit, length, mask, hitTriggers);
    // The broadphase hands the query each object whose bounds the ray may cross; the result is
    // read from the query afterwards.
    state_->Bullet().World().getBroadphase()->rayTest(query.From(), query.To(), query);

    detail::ColliderProxy* collider = query.HitCollider();
    const float distance = query.HitDistance();
    // Recorded before the early return so that misses are drawn too.
    if (debugView_) state_->RecordRay(origin, origin + unit * distance, collider != nullptr);
    if (!collider) return false;

    hit.point = origin + unit * distance;
    hit.normal = query.HitNormal().Normalized();
    hit.distance = distance;
    hit.collider = Ref<Collider>(collider->component);
    RigidBody* body = collider->owner ? collider->owner->component : nullptr;
    hit.body = Ref<RigidBody>(body);
    hit.node = Ref<SceneNode>(body ? &body->Node() : &collider->component->Node());
    return true;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    RayHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, mask, triggers);
}

Vec3 PhysicsWorld::Gravity() const { return state_->Gravity(); }

void PhysicsWorld::SetGravity(Vec3 gravity) { state_->SetGravity(gravity); }

void PhysicsWorld::SyncTransforms() {
    PurgeDead();
    state_->SyncFromScene();
}

void PhysicsWorld::Prepare() {
    // Keeps repeated raycasts cheap: with no structural change pending, neither the purge nor the
    // rebuild runs.
    if (!state_->StructureDirty()) return;
    PurgeDead();
    state_->ApplyStructure();
}

// --- debug view

void PhysicsWorld::SetDebugViewEnabled(bool enabled) {
    debugView_ = enabled;
    if (!enabled) state_->ClearRays();
}

void PhysicsWorld::FillDebugLines(std::vector<DebugLine>& out) {
    if (!debugView_) return;
    Prepare();
    detail::AppendDebugLines(*state_, out);
}

int PhysicsWorld::BodyCount() const { return static_cast<int>(state_->Bodies().size()); }

int PhysicsWorld::ColliderCount() const { return static_cast<int>(state_->Colliders().size()); }

uint64_t PhysicsWorld::StateHash() const {
    // FNV-1a over the exact bits, in registration order: two runs match only when every body does.
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](btScalar value) {
        uint32_t bits = 0;
        // btScalar is float or double depending on how Bullet is built; narrowing gives four bytes
        // to hash either way.
        const float narrow = static_cast<float>(value);
        std::memcpy(&bits, &narrow, sizeof bits);
        // Shifts take the low byte first whatever the machine's byte order: 1.0f, bits 0x3F800000,
        // is fed as 00, 00, 80, 3F.
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    const auto mixVector = [&mix](const btVector3& v) {
        mix(v.x());
        mix(v.y());
        mix(v.z());
    };
    for (const auto& proxy : state_->Bodies()) {
        const btRigidBody& body = *proxy->body;
        const btTransform& pose = body.getWorldTransform();
        mixVector(pose.getOrigin());
        const btQuaternion rotation = pose.getRotation();
        mix(rotation.x());
        mix(rotation.y());
        mix(rotation.z());
        mix(rotation.w());
        mixVector(body.getLinearVelocity());
        mixVector(body.getAngularVelocity());
    }
    return hash;
}

// --- registration

void PhysicsWorld::PurgeDead() {
    // Destroyed components read as dead at once but leave only at the frame's next safe point;
    // the world must not simulate them meanwhile.
    for (size_t i = 0; i < state_->Hinges().size();) {
        HingeJoint& hinge = *state_->Hinges()[i]->component;
        // The index moves on only past a live entry, since removal shrinks the list. This relies
        // on each listed component having its proxy_ set; otherwise the removal would return early
        // and the loop would not end. Hinges go before bodies because a Bullet constraint holds
        // references to the bodies it joins.
        if (hinge.IsAlive()) ++i;
        else RemoveHinge(hinge);
    }
    for (size_t i = 0; i < state_->Bodies().size();) {
        RigidBody& body = *state_->Bodies()[i]->component;
        if (body.IsAlive()) ++i;
        else RemoveBody(body);
    }
    for (size_t i = 0; i < state_->Colliders().size();) {
        Collider& collider = *state_->Colliders()[i]->component;
        if (collider.IsAlive()) ++i;
        else RemoveCollider(collider);
    }
}

void PhysicsWorld::PrepareCollider(const Collider& collider) { state_->PrepareSpares(collider); }

void PhysicsWorld::AddCollider(Collider& collider) {
    // A set proxy_ marks the collider as registered, so a second add does nothing. The state owns
    // the proxy; the component only borrows it.
    if (collider.proxy_) return;
    collider.proxy_ = &state_->AddCollider(collider);
    collider.world_ = this;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (!collider.proxy_) return;
    // The state needs the proxy to find the entry, so the pointer is cleared only after the
    // removal.
    state_->RemoveCollider(*collider.proxy_);
    collider.proxy_ = nullptr;
    collider.world_ = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (collider.proxy_) state_->MarkColliderDirty(*collider.proxy_);
}

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body.proxy_) return;
    body.proxy_ = &state_->AddBody(body);
    body.world_ = this;
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    if (!body.proxy_) return;
    state_->RemoveBody(*body.proxy_);
    body.proxy_ = nullptr;
    body.world_ = nullptr;
}

void PhysicsWorld::BodyChanged(RigidBody& body) {
    if (body.proxy_) state_->MarkBodyDirty(*body.proxy_);
}

void PhysicsWorld::AddHinge(HingeJoint& hinge) {
    if (hinge.proxy_) return;
    hinge.proxy_ = &state_->AddHinge(hinge);
    hinge.world_ = this;
}

void PhysicsWorld::RemoveHinge(HingeJoint& hinge) {
    if (!hinge.proxy_) return;
    state_->RemoveHinge(*hinge.proxy_);
    hinge.proxy_ = nullptr;
    hinge.world_ = nullptr;
}

void PhysicsWorld::HingeChanged(HingeJoint& hinge, bool framesChanged) {
    if (!hinge.proxy_) return;
    // Both flags are only raised here, so a settings change following a frame change does not
    // cancel the rebuild.
    if (framesChanged) {
        hinge.proxy_->rebuild = true;
    } else {
        hinge.proxy_->settingsDirty = true;
    }
}

}  // namespace Engine
