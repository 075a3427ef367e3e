#pragma once

#include "platform/curves/KeyCurve.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::GamePlay {

/// Wind that pushes every body collider of the character staying in its trigger along the wind
/// node's up axis, with a strength read from `valueCurve` at the collider's distance relative to
/// the reach marked by `maxPivot`, never more than `maxForce` (a negative value pulls).
class WindManager : public Engine::Component {
public:
    float maxForce = 20.0f;
    Engine::KeyCurve valueCurve;              // push factor by distance / reach (not clamped)
    Engine::Ref<Engine::SceneNode> maxPivot;  // marks the reach of the wind

    /// The push on a collider at `distance` from the wind's node.
    float ForceAt(float distance) const;

    static void DescribeFields(Engine::TypeBuilder<WindManager>& t);

protected:
    void OnTriggerStay(Engine::Collider& other) override;
};

}  // namespace OrvekGames::GamePlay
