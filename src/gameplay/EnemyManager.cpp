#include "gameplay/EnemyManager.h"

#include <algorithm>

#include "gameplay/LevelManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "player/JellyManager.h"
#include "player/PlayerHitManager.h"
#include "player/PlayerManager.h"
#include "player/PointFollower.h"

namespace OrvekGames::GamePlay {

namespace {

// Accepts null, as NodeOf returns for an unset effect, so optional parts need no checks at the
// call.
void SetActiveIf(Engine::SceneNode* node, bool active) {
    if (node) node->SetActive(active);
}

Engine::SceneNode* NodeOf(const Engine::Ref<Engine::ParticleEffect>& effect) {
    return effect ? &effect->Node() : nullptr;
}

}  // namespace

void EnemyManager::DescribeFields(Engine::TypeBuilder<EnemyManager>& t) {
    t.MostPerFile(16)  // a room's load and step grow with their number
        .Field("startHealth", &EnemyManager::startHealth)
        .Range(0, 1000)
        .Field("moveSpeed", &EnemyManager::moveSpeed)
        .Range(0.001, 100)  // a leg takes distance / moveSpeed² seconds
        .Field("body", &EnemyManager::body)
        .Field("ragdollBody", &EnemyManager::ragdollBody)
        .Field("point1", &EnemyManager::point1)
        .Field("point2", &EnemyManager::point2)
        .Field("anim", &EnemyManager::anim)
        .Field("kid", &EnemyManager::kid)
        .Field("mask", &EnemyManager::mask)
        .Field("hitEffect", &EnemyManager::hitEffect);
}

void EnemyManager::OnCreate() {
    revers = false;
    move = true;
    SetActiveIf(NodeOf(hitEffect), false);
    SetActiveIf(kid.Get(), false);
    const bool hasPoints = point1 && point2;
    if (!hasPoints) Engine::Log::Warning("EnemyManager '" + Node().Path() + "' has no patrol points");
    moveTime = hasPoints ? Engine::Vec3::Distance(point1->Position(), point2->Position()) / moveSpeed : 0.0f;
    health = startHealth;
    if (hasPoints) {
        position1 = point1->Position();
        position2 = point2->Position();
        if (body) body->Node().LookAt(position2, Engine::Vec3::Up());
    } else {
        move = false;
    }
    rigidbodies.clear();
    for (Engine::RigidBody* rigidBody : Node().GetComponentsInChildren<Engine::RigidBody>(true)) {
        rigidbodies.emplace_back(rigidBody);
    }
    for (const auto& rigidBody : rigidbodies) rigidBody->SetKinematic(true);
    colliders.clear();
    for (Engine::Collider* collider : Node().GetComponentsInChildren<Engine::Collider>(true)) colliders.emplace_back(collider);
}

// --- patrol ---------------------------------------------------------------------------------------

void EnemyManager::OnUpdate() {
    if (move) Patrol(GetRuntime().Clock().DeltaTime());
}

// With points 6 apart and moveSpeed 2, moveTime is 3 and the clock gains 2 per second, so a leg
// takes 1.5 seconds.
void EnemyManager::Patrol(float frameTime) {
    // The clock runs at moveSpeed per second over a leg of distance / moveSpeed, so a leg takes
    // distance / moveSpeed² seconds.
    time += moveSpeed * frameTime;
    if (time >= moveTime) {
        time = 0.0f;
        revers = !revers;
        // The points are read again at each turn, so a moved point counts from the next leg, while
        // moveTime keeps its first measurement.
        position1 = (revers ? point2 : point1)->Position();
        position2 = (revers ? point1 : point2)->Position();
        if (body) body->Node().LookAt(position2, Engine::Vec3::Up());
    }
    // Points in the same place give a moveTime of 0; the test avoids dividing by it.
    const float along = moveTime > 0.0f ? std::clamp(time / moveTime, 0.0f, 1.0f) : 1.0f;
    if (body) body->Node().SetPosition(position1 + (position2 - position1) * along);
}

// --- contact --------------------------------------------------------------------------------------

bool EnemyManager::CanBeTouched() {
    // Contacts still arrive for a disabled component: these checks are what end them after death.
    // The character is looked for at the first contact, not at creation: a search of the scene per
    // enemy made a room's load grow with the square of its enemies.
    if (!playerLookedFor) {
        playerLookedFor = true;
        playerManager = GetScene().FindComponentOfType<Player::PlayerManager>(true);
    }
    const Player::PlayerManager* player = playerManager.Get();
    if (player && player->IsDestroyed()) return false;
    return !isDestroyed && health > 0.0f;
}

void EnemyManager::OnTriggerStay(Engine::Collider& other) {
    Engine::SceneNode& node = other.Node();
    if (Player::PointFollower* tip = node.GetComponent<Player::PointFollower>()) {
        if (!CanBeTouched()) return;
        health -= GetRuntime().Clock().FixedDeltaTime();
        if (health <= 0.0f) Die(*tip);
        return;
    }
    if (const Player::PlayerHitManager* marker = node.GetComponent<Player::PlayerHitManager>()) {
        if (!CanBeTouched()) return;
        if (Player::PlayerManager* player = marker->GetPlayerManager()) player->EnemyHit(GetRuntime().Clock().FixedDeltaTime());
    }
}

void EnemyManager::OnTriggerEnter(Engine::Collider& other) {
    // The bite's sound and buzz, once as the body comes into reach; the health drains per step.
    if (other.Node().GetComponent<Player::PointFollower>()) return;
    if (const Player::PlayerHitManager* marker = other.Node().GetComponent<Player::PlayerHitManager>()) {
        if (!CanBeTouched()) return;
        if (Player::PlayerManager* player = marker->GetPlayerManager()) player->TakeDamage();
    }
}

// --- death ----------------------------------------------------------------------------------------

void EnemyManager::Die(Player::PointFollower& killer) {
    if (Player::JellyManager* arm = killer.GetJellyManager()) arm->RessetFollower();

    SetEnabled(false);
    isDestroyed = true;
    move = false;
    if (anim) anim->Stop();

    for (const auto& rigidBody : rigidbodies) {
        if (rigidBody) rigidBody->SetKinematic(false);
    }

    Engine::SceneNode* parentBeforeDeath = Node().Parent();
    if (anim) {
        const LevelManager* room = Node().GetComponentInParent<LevelManager>();
        anim->Node().SetParent(room ? &room->Node() : parentBeforeDeath, true);
    }

    OnDestroyed.Raise();

    // Arm tips riding on the enemy's parts go back to their arms.
    if (Player::PlayerManager* player = playerManager.Get()) {
        player->ReturnTipsFrom(parentBeforeDeath ? *parentBeforeDeath : Node());
        if (anim && !parentBeforeDeath) player->ReturnTipsFrom(anim->Node());
    }

    // The enemy's own colliders go off; the model's, in the room now, stay on for the ragdoll.
    for (const auto& handle : colliders) {
        Engine::Collider* collider = handle.Get();
        if (collider && (&collider->Node() == &Node() || collider->Node().IsChildOf(Node()))) collider->SetEnabled(false);
    }

    showKid = StartTask(WaitAndShowKid());
}

Engine::Vec3 EnemyManager::GroundBelow(Engine::Vec3 from) const {
    Engine::RayHit hit;
    // Starting above the given point lets the ray find the surface even when the body has sunk
    // slightly into it. A miss returns the point unchanged.
    const Engine::Vec3 start = from + Engine::Vec3::Up() * kProbeHeight;
    if (GetRuntime().Physics().Raycast(start, -Engine::Vec3::Up(), hit, kProbeLength, mask)) return hit.point;
    return from;
}

Engine::TimedTask EnemyManager::WaitAndShowKid() {
    float waited = 0.0f;
    // The time limit covers a ragdoll that keeps moving and never sleeps; without a ragdoll there
    // is no wait.
    while (ragdollBody && !ragdollBody->IsSleeping() && waited < kSettleWait) {
        waited += GetRuntime().Clock().DeltaTime();
        co_await Engine::EndOfFrame();
    }
    // The released ragdoll may have fallen away from the enemy's node, so its own position is
    // preferred.
    const Engine::Vec3 restingAt = ragdollBody ? ragdollBody->Node().Position() : Node().Position();
    const Engine::Vec3 point = GroundBelow(restingAt);

    Engine::SceneNode* effectNode = NodeOf(hitEffect);
    if (effectNode) {
        effectNode->SetPosition(point);
        effectNode->SetActive(true);
        hitEffect->Play();
    }
    co_await Engine::WaitSeconds(kEffectLead);

    // No wait follows, so the figure, ragdoll and effect change over within one frame.
    settled = true;
    if (Engine::SceneNode* figure = kid.Get()) {
        figure->SetPosition(point);
        figure->SetActive(true);
    }
    // The enemy's node goes last: deactivating it ends this task.
    SetActiveIf(anim ? &anim->Node() : nullptr, false);
    SetActiveIf(effectNode, false);
    Node().SetActive(false);
}

JELLY_COMPONENT(EnemyManager, "EnemyManager");

}  // namespace OrvekGames::GamePlay
