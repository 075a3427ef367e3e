#pragma once

#include <vector>

#include "platform/math/Vec3.h"
#include "platform/object/Layers.h"
#include "platform/object/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Animation.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/Signal.h"
#include "platform/tasks/TimedTask.h"

namespace OrvekGames::Player {
class PlayerManager;
class PointFollower;
}  // namespace OrvekGames::Player

namespace OrvekGames::GamePlay {

/// One patrolling enemy of a room. It walks back and forth between two points, hurts the
/// character's body while they touch, and is worn down by arm tips that stay in its trigger. When
/// its health runs out it falls apart as a ragdoll and, once that has settled, leaves a kid figure
/// standing on the ground where it fell.
///
/// The enemy's node carries the trigger and is moved by the patrol (`body` is usually its own
/// body). The model under `anim` holds the ragdoll bodies; it leaves the enemy's subtree at death
/// so that its colliders stay on while the enemy's own go off.
class EnemyManager : public Engine::Component {
public:
    static constexpr float kSettleWait = 9.0f;    // longest wait for the ragdoll to rest
    static constexpr float kEffectLead = 0.5f;    // the effect plays this long before the kid shows
    static constexpr float kProbeHeight = 20.0f;  // the ground probe starts this far above the ragdoll
    static constexpr float kProbeLength = 10000.0f;

    // --- set in the editor
    float startHealth = 3.0f;                    // seconds of arm contact that destroy the enemy
    float moveSpeed = 1.0f;                      // patrol speed factor: a leg of distance d takes d / moveSpeed² seconds
    Engine::Ref<Engine::RigidBody> body;         // moved and turned by the patrol
    Engine::Ref<Engine::RigidBody> ragdollBody;  // watched after death until it rests
    Engine::Ref<Engine::SceneNode> point1;
    Engine::Ref<Engine::SceneNode> point2;
    Engine::Ref<Engine::Animation> anim;            // the walking clip; its node is the visible model
    Engine::Ref<Engine::SceneNode> kid;             // shown where the enemy fell; outside the enemy's subtree
    Engine::LayerMask mask;                         // what the ground probe may hit
    Engine::Ref<Engine::ParticleEffect> hitEffect;  // played where the ragdoll lies

    /// Raised once, at the moment of death (before the ragdoll settles).
    Engine::Signal<> OnDestroyed;

    bool IsDestroyed() const { return isDestroyed; }
    float GetHealth() const { return health; }

    static void DescribeFields(Engine::TypeBuilder<EnemyManager>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Patrol(float frameTime);
    void Die(Player::PointFollower& killer);
    bool CanBeTouched();
    Engine::TimedTask WaitAndShowKid();
    Engine::Vec3 GroundBelow(Engine::Vec3 from) const;

    float health = 0.0f;
    float moveTime = 0.0f;
    float time = 0.0f;
    Engine::Vec3 position1;
    Engine::Vec3 position2;
    bool revers = false;
    bool move = true;
    bool isDestroyed = false;
    bool settled = false;
    bool playerLookedFor = false;
    std::vector<Engine::Ref<Engine::RigidBody>> rigidbodies;
    std::vector<Engine::Ref<Engine::Collider>> colliders;  // found at creation: the death searches nothing
    Engine::Ref<Player::PlayerManager> playerManager;
    Engine::TimedTask showKid;
};

}  // namespace OrvekGames::GamePlay
