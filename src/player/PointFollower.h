#pragma once

#include <functional>

#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"
#include "platform/physics/RayHit.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/TimedTask.h"

namespace OrvekGames::Player {

class JellyManager;

/// The grab point of an arm: a small kinematic trigger that flies to a hit point at a fixed speed,
/// reports its progress, and rides on whatever it grabbed until it is sent home. Level objects tell
/// an arm tip from the character's body by this component.
class PointFollower : public Engine::Component {
public:
    static constexpr float kSpeed = 250.0f;  // world units per second: a full-length shot takes 0.4 s
    static constexpr float kTriggerRadius = 1.0f;

    Engine::Ref<JellyManager> jellyManager;  // the arm this grab point belongs to, set in the editor

    JellyManager* GetJellyManager() const { return jellyManager.Get(); }
    /// The node the grab point returns under when it lets go.
    void SetInitParent(Engine::SceneNode& startParent);
    Engine::SceneNode* GetStartParent() const { return parent.Get(); }
    /// Moves the grab point under `newParent`, keeping its world position and rotation.
    void SetParent(Engine::SceneNode& newParent);
    /// Moves it back under its start parent, keeping its world pose.
    void SetStartParent();
    /// Flies to the hit point, replacing any flight in progress (whose callback is never called
    /// again). `onMoving` gets the progress: 0 at once, then once per frame below 1, finally exactly 1.
    void SetPoint(const Engine::RayHit& hit, std::function<void(float)> onMoving);
    /// A flight is in progress.
    bool IsFlying() const { return movePoint.IsRunning(); }

    static void DescribeFields(Engine::TypeBuilder<PointFollower>& t);

protected:
    void OnCreate() override;

private:
    Engine::TimedTask Flight(Engine::RayHit hit, float speed, std::function<void(float)> onMoving);

    Engine::Ref<Engine::SceneNode> parent;
    Engine::Ref<Engine::SphereCollider> trigger;
    Engine::TimedTask movePoint;
};

}  // namespace OrvekGames::Player
