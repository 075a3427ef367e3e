#pragma once

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/RectTransform.h"

namespace OrvekGames::UI {

/// Small markers at the screen's edge that point at what the player is after while it is out of
/// view: the friend, and during a tutorial step the room's next key object (where the step's arrow
/// hovers). A marker hides while its target is on screen or when there is none.
class GoalMarker : public Engine::Component {
public:
    static constexpr float kEdgeMargin = 80.0f;  // layout units between a marker's centre and the edge
    static constexpr float kSameSpot = 60.0f;    // a step target this close to the friend has no marker of its own

    /// Where a marker goes for a target seen at `screen` (pixels, origin bottom-left, z the distance
    /// in front of the camera) on a `size` screen: false while the target is in view; otherwise the
    /// point on the edge, inset by `margin` pixels, on the line from the screen's centre towards the
    /// target, and the angle of that line in degrees (0 = right, 90 = up).
    static bool EdgePlace(Engine::Vec3 screen, Engine::Vec2 size, float margin, Engine::Vec2& place, float& angle);

    Engine::Ref<Engine::RectTransform> friendMarker;   // set in the editor
    Engine::Ref<Engine::RectTransform> friendPointer;  // turned towards the friend
    Engine::Ref<Engine::RectTransform> stepMarker;     // optional
    Engine::Ref<Engine::RectTransform> stepPointer;

    /// What to point at as `camera` sees it: the friend, and the root under which a tutorial step
    /// shows its arrow (its first active child is the target); null for none.
    void SetTargets(Engine::Camera* camera, Engine::SceneNode* friendNode, Engine::SceneNode* stepVisuals);
    /// Hides both markers from now on.
    void ClearTargets() { SetTargets(nullptr, nullptr, nullptr); }

    static void DescribeFields(Engine::TypeBuilder<GoalMarker>& t);

protected:
    void OnCreate() override;
    void OnAfterFrame() override;

private:
    void Point(Engine::RectTransform* marker, Engine::RectTransform* pointer, const Engine::SceneNode* target,
               const Engine::Camera* camera);
    const Engine::SceneNode* StepTarget() const;

    Engine::Ref<Engine::Camera> view;
    Engine::Ref<Engine::SceneNode> friendTarget;
    Engine::Ref<Engine::SceneNode> stepRoot;
};

}  // namespace OrvekGames::UI
