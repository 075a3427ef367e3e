/*
 * Carries an arm's grab point to a hit surface over several frames, reporting progress to the
 * caller's callback. OnCreate gives the node a trigger sphere and a kinematic body; SetPoint then
 * starts one flight at a time, and SetStartParent returns the node to the parent that
 * SetInitParent stored.
 */
#include "player/PointFollower.h"

#include "platform/core/Runtime.h"
#include "platform/math/Mathf.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/ExtensionsVector.h"
#include "player/JellyManager.h"

namespace OrvekGames::Player {

using Engine::Vec3;

void PointFollower::DescribeFields(Engine::TypeBuilder<PointFollower>& t) {
    t.Field("jellyManager", &PointFollower::jellyManager);
}

void PointFollower::OnCreate() {
    // A kinematic body makes the trigger take part in contacts wherever the grab point is carried.
    Engine::SphereCollider& sphere = Node().AddComponent<Engine::SphereCollider>();
    sphere.SetTrigger(true);
    sphere.SetRadius(kTriggerRadius);
    sphere.SetCenter(Vec3::Zero());
    trigger = sphere;
    Node().AddComponent<Engine::RigidBody>().SetKinematic(true);
}

void PointFollower::SetInitParent(Engine::SceneNode& startParent) { parent = startParent; }

void PointFollower::SetParent(Engine::SceneNode& newParent) { Node().SetParent(&newParent, true); }

void PointFollower::SetStartParent() {
    if (Engine::SceneNode* home = parent.Get()) Node().SetParent(home, true);
}

void PointFollower::SetPoint(const Engine::RayHit& hit, std::function<void(float)> onMoving) {
    // A new shot cuts the old flight short, so two tasks never move the point at once.
    if (movePoint) movePoint.Stop();
    movePoint = StartTask(Flight(hit, kSpeed, std::move(onMoving)));
}

Engine::TimedTask PointFollower::Flight(Engine::RayHit hit, float speed, std::function<void(float)> onMoving) {
    Engine::SceneNode& self = Node();
    // Fixed at the start: 5 units at speed 10 take 0.5 s, even if the target moves meanwhile.
    const float moveTime = Vec3::Distance(hit.point, self.Position()) / speed;
    float time = 0.0f;
    const Engine::Ref<Engine::SceneNode> hitNode = hit.node;
    // The target is kept in the hit node's frame, so the grab point follows a moving wall or body.
    const Vec3 localPosition = hitNode ? ExtensionsVector::ToLocal(hit.point, *hitNode) : hit.point;
    // Reset before the up axis is read, so the tilt towards the normal starts upright and not from
    // the last landing.
    self.SetRotation(Engine::Quat::Identity());
    const Vec3 strPosition = self.Position();
    const Vec3 strUp = self.Up();
    while (time < moveTime && hitNode) {
        const float c = Engine::Mathf::Clamp01(time / moveTime);
        self.SetPosition(strPosition + (ExtensionsVector::ToWorld(localPosition, *hitNode) - strPosition) * c);
        self.SetUp(strUp + (hit.normal - strUp) * c);
        // Progress here stays below 1, so 1 is reported only by the last call, which also comes
        // when the hit node is gone.
        onMoving(time / moveTime);
        time += GetRuntime().Clock().DeltaTime();
        co_await Engine::EndOfFrame();
    }
    if (hitNode) self.SetPosition(ExtensionsVector::ToWorld(localPosition, *hitNode));
    self.SetForward(Vec3::Forward());
    self.SetUp(hit.normal);
    onMoving(1.0f);
}

JELLY_COMPONENT(PointFollower, "PointFollower");

}  // namespace OrvekGames::Player
