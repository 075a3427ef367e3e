/*
 * Turns each drag direction into shots and releases of the arms. OnControl has Decide judge the
 * direction for one arm at a time; RayCast then attaches the arm to what was hit and starts its
 * tip's flight, which OnShotProgress follows to its end. jellyManagers and shots run in parallel,
 * so one index names the same arm in both. StartControl has to run before drags arrive from the
 * input manager, because it makes the subscription and collects the key objects that FindKeyShot
 * looks through.
 */
#include "player/PlayerController.h"

#include "audio/Vibration.h"
#include "gameplay/ButtonManager.h"
#include "gameplay/MineManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "player/PointFollower.h"
#include "player/PriJellyObject.h"

namespace OrvekGames::Player {

using Engine::RayHit;
using Engine::Vec2;
using Engine::Vec3;

void PlayerController::DescribeFields(Engine::TypeBuilder<PlayerController>& t) {
    t.Field("inputManager", &PlayerController::inputManager)
        .Field("mask", &PlayerController::mask)
        .Field("gameConfig", &PlayerController::gameConfig)
        .Field("cameraController", &PlayerController::cameraController)
        .Field("vibroDeltaTime", &PlayerController::vibroDeltaTime);
}

void PlayerController::OnCreate() {
    jellyManagers.clear();
    for (JellyManager* arm : Node().GetComponentsInChildren<JellyManager>(true)) jellyManagers.emplace_back(arm);
    // One empty slot per arm at the same index, so ShotSlot can return an arm's position in
    // jellyManagers as its place in shots.
    shots.assign(jellyManagers.size(), Shot{});
}

// Replaces the configured budget on these two platforms; elsewhere the field keeps its value. A
// drag adds 0.33 and Vibrate needs strictly more than the budget, so from zero 0.5 is passed at
// the second drag (0.66) and 2.0 at the seventh (2.31).
void PlayerController::OnStart() {
    const std::string platform = GetRuntime().GetDevice().PlatformName();
    if (platform == "Android") vibroDeltaTime = 0.5f;
    if (platform == "iOS") vibroDeltaTime = 2.0f;
}

// --- switching the controls -------------------------------------------------------------------

void PlayerController::Init(const Engine::SceneNode& pivot) {
    if (PlayerCameraController* camera = cameraController.Get()) camera->Init(pivot);
}

// StartControl calls this before it subscribes, so starting twice leaves one drag handler, not two
// that would both shoot. The connections are emptied even when the input manager is gone.
void PlayerController::Unsubscribe() {
    if (PlayerInputManager* input = inputManager.Get()) {
        input->OnStartControl.Unsubscribe(startConnection);
        input->OnEndControl.Unsubscribe(endConnection);
        input->OnControl.Unsubscribe(controlConnection);
    }
    startConnection = endConnection = controlConnection = {};
}

void PlayerController::StartControl() {
    SetEnabled(true);
    Unsubscribe();
    if (PlayerCameraController* camera = cameraController.Get()) camera->StartControl();
    if (PlayerInputManager* input = inputManager.Get()) {
        startConnection = input->OnStartControl.Subscribe([](Vec2) {});
        endConnection = input->OnEndControl.Subscribe([](Vec2) {});
        controlConnection = input->OnControl.Subscribe([this](Vec2 delta) { OnControl(delta); });
    }
    keyJellyObjects.clear();
    for (KeyJellyObject* key : GetScene().FindComponentsOfType<KeyJellyObject>()) keyJellyObjects.emplace_back(key);
}

void PlayerController::StopControll() {
    SetEnabled(false);
    if (PlayerInputManager* input = inputManager.Get()) input->SetEnabled(false);
    Unsubscribe();
}

// The lock leaves the subscriptions in place, so unlocking needs no new StartControl. isStoped
// makes OnControl refuse a direction that still reaches it while locked.
void PlayerController::TriggerControll(bool isOn) {
    isStoped = isOn;
    SetEnabled(!isOn);
    if (PlayerInputManager* input = inputManager.Get()) input->SetEnabled(!isOn);
}

// --- aiming -------------------------------------------------------------------------------------

void PlayerController::OnControl(Vec2 delta) {
    if (isStoped) return;
    const Vec3 aim = AimOf(delta);
    vibroTimer += kVibroPerDrag;

    for (const Engine::Ref<JellyManager>& handle : jellyManagers) {
        JellyManager* arm = handle.Get();
        if (!arm || !arm->isStart) continue;  // not built (or broken content): nothing to shoot
        const ArmAim decided = Decide(*arm, aim);
        if (decided.act == ArmAim::Act::Release) {
            const bool held = arm->IsConnected();
            arm->RessetFollower();
            if (held) OnArmReleased.Raise();
        } else if (decided.act == ArmAim::Act::Shoot) {
            // An arm already holding something lets go first, without OnArmReleased: that signal
            // is kept for a release by aim.
            if (decided.atKeyObject && arm->IsConnected()) arm->RessetFollower();
            RayCast(*arm, decided.hit);
        }
    }
}

PlayerController::ArmAim PlayerController::Decide(const JellyManager& arm, Vec3 aim) {
    ArmAim decided;
    if (FindKeyShot(arm, decided.hit)) {
        decided.act = ArmAim::Act::Shoot;
        decided.atKeyObject = true;
        return decided;
    }
    const Vec3 pivot = arm.GetPivot();
    const float along = Vec3::Dot(aim, arm.GetDirection());
    // The aim has length 1, so with a unit arm direction -0.25 lies about 104 degrees away from
    // it. An aim at right angles to the arm's side (0) is therefore no release and goes on to the
    // checks below.
    if (along <= kReleaseDot) {
        decided.act = ArmAim::Act::Release;
        return decided;
    }
    // The current hold is at least as well aligned with the arm's side as the new aim: keep it.
    const Vec3 hold = (arm.GetFollower()->Node().Position() - pivot).Normalized();
    if (arm.IsConnected() && along <= Vec3::Dot(arm.GetDirection(), hold)) return decided;
    // The aim lies in the XY plane, so this is the perpendicular to it in that same plane. Its
    // sign does not matter for coverage, as the fan sweeps to both sides.
    const Vec3 side = Vec3::Cross(aim, Vec3::Forward());
    if (!CastShotFan(arm, aim, side, decided.hit)) return decided;
    const float reach = JellyManager::MaxDistance;
    // Measured from the arm's pivot, while the rays start at ShotOrigin, so a surface within the
    // ray's length can still be out of reach. The act then stays Nothing and the arm keeps what it
    // has.
    if ((decided.hit.point - pivot).SqrMagnitude() < reach * reach) decided.act = ArmAim::Act::Shoot;
    return decided;
}

bool PlayerController::CastShotFan(const JellyManager& arm, Vec3 aim, Vec3 side, RayHit& best) {
    Engine::PhysicsWorld& physics = GetRuntime().Physics();
    const Vec3 pivot = arm.ShotOrigin(mask);
    bool found = false;
    float bestDistance = 0.0f;
    for (int k = -kFanHalfCount; k <= kFanHalfCount; ++k) {
        // The aim and the side are 90 degrees apart, so a tenth of the way is 9 degrees: k = 3
        // gives 0.3, or 27 degrees towards side, and k = -10 gives 1, straight along -side.
        const float share = static_cast<float>(k < 0 ? -k : k) / static_cast<float>(kFanHalfCount);
        const Vec3 ray = k == 0 ? aim : Vec3::Slerp(aim, k > 0 ? side : -side, share);
        RayHit hit;
        if (!physics.Raycast(pivot, ray, hit, JellyManager::MaxDistance, mask)) continue;
        const float distance = Vec3::Distance(pivot, hit.point);
        const bool priority = hit.collider && hit.collider->Node().GetComponent<PriJellyObject>() != nullptr;
        // The sweep runs from -side to side, and equal distances keep the earlier ray. A priority
        // surface beats even a farther plain one and ends the sweep, so of two priority surfaces
        // the first in sweep order is taken, not the one nearer the aim.
        if (distance > bestDistance || priority) {
            best = hit;
            bestDistance = distance;
            found = true;
        }
        if (priority) break;
    }
    return found;
}

// Takes the first key object in list order that passes, not the nearest. Read the hit only on
// true: a ray refused by the last reach test has already written to it.
bool PlayerController::FindKeyShot(const JellyManager& arm, RayHit& hit) {
    Engine::PhysicsWorld& physics = GetRuntime().Physics();
    const Vec3 pivot = arm.ShotOrigin(mask);
    const float reach = JellyManager::MaxDistance;
    for (const Engine::Ref<KeyJellyObject>& handle : keyJellyObjects) {
        KeyJellyObject* key = handle.Get();
        if (!key || key->IsConnected()) continue;
        const Vec3 toKey = key->Node().Position() - pivot;
        if (toKey.SqrMagnitude() >= kKeyReachSqr) continue;
        // The ray takes whatever it meets first: a wall in the way is grabbed instead.
        if (!physics.Raycast(pivot, toKey, hit, reach, mask)) continue;
        if ((hit.point - pivot).SqrMagnitude() >= reach * reach) continue;
        return true;
    }
    return false;
}

// --- shooting -----------------------------------------------------------------------------------

void PlayerController::RayCast(JellyManager& arm, const RayHit& hit) {
    Engine::Collider* collider = hit.collider.Get();
    if (!collider) return;
    GamePlay::MineManager* mine = collider->Node().GetComponent<GamePlay::MineManager>();
    // A mine is not set as the arm's connection here; OnShotProgress hands it over with AddMine as
    // the flight reports progress.
    if (!mine) {
        arm.SetConnectedCollider(collider);
        arm.SetConnectedBody(collider->Node().GetComponentInParent<Engine::RigidBody>());
    }
    if (GamePlay::ButtonManager* button = collider->Node().GetComponent<GamePlay::ButtonManager>()) button->Click();
    PointFollower& follower = *arm.GetFollower();
    if (Engine::RigidBody* held = arm.ConnectedBody()) {
        follower.SetParent(held->Node());
    } else if (arm.ConnectedCollider()) {
        follower.SetParent(Node());
    }
    // A new shot of the arm stops its last flight first, so the arm's one slot is free to reuse.
    const size_t slot = ShotSlot(arm);
    // Filled before SetPoint because the callback reads it. The callback carries the index, not a
    // pointer, since ShotSlot may resize shots and move its elements.
    shots[slot] = Shot{Engine::Ref<JellyManager>(arm), Engine::Ref<Engine::Component>(mine), hit};
    follower.SetPoint(hit, [this, slot](float progress) { OnShotProgress(slot, progress); });
    OnArmShot.Raise();
}

size_t PlayerController::ShotSlot(JellyManager& arm) {
    for (size_t i = 0; i < jellyManagers.size(); ++i) {
        if (jellyManagers[i].Get() == &arm && i < shots.size()) return i;
    }
    // An arm added after creation gets a slot of its own.
    jellyManagers.emplace_back(&arm);
    shots.resize(jellyManagers.size());
    return jellyManagers.size() - 1;
}

void PlayerController::OnShotProgress(size_t slot, float progress) {
    // Copied: the callbacks below may start another shot, which rewrites the slot.
    const Shot shot = shots[slot];
    const Engine::Ref<Engine::Component>& mineRef = shot.mine;
    const RayHit& hit = shot.hit;
    JellyManager* arm = shot.arm.Get();
    if (!arm) return;
    arm->OnMovePoint(progress);
    if (mineRef.IsAssigned()) {
        if (auto* mine = dynamic_cast<GamePlay::MineManager*>(mineRef.Get())) {
            static const int otherLayer = Engine::Layers::NameToLayer("Other");
            if (otherLayer >= 0) mine->Node().SetLayer(otherLayer);
            arm->AddMine(*mine);
        }
    } else if (Engine::Collider* collider = hit.collider.Get()) {
        if (KeyJellyObject* key = collider->Node().GetComponent<KeyJellyObject>()) key->SetJelly(*arm);
    }
    Vibrate(*arm, hit);
    if (progress >= 1.0f) OnArmStuck.Raise();
}

void PlayerController::Vibrate(const JellyManager& arm, const RayHit& hit) {
    if (!(vibroTimer > vibroDeltaTime)) return;
    // The whole budget goes, not just the amount needed, and before a strength is chosen: a hit
    // within 25 of the pivot with no body held spends it without a vibration.
    vibroTimer = 0.0f;
    // The vibration setting is not consulted: arm feedback always plays.
    const VibrateConfig fallback;
    const VibrateConfig& lengths = gameConfig ? gameConfig->GetVibrateConfig() : fallback;
    Engine::Device& device = GetRuntime().GetDevice();
    if (arm.ConnectedBody()) {
        Audio::Vibration::Vibrate(device, lengths.strongClicks);
    } else if (Vec3::Distance(hit.point, arm.GetPivot()) > kLightClickDistance) {
        Audio::Vibration::Vibrate(device, lengths.lightClicks);
    }
}

JELLY_COMPONENT(PlayerController, "PlayerController");

}  // namespace OrvekGames::Player
