#pragma once

#include "platform/object/Ref.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::GamePlay {

/// A lever on a hinge that the arms pull. Pulled a little past 18 degrees, a strong spring takes
/// over and drives it to its limit; past about 41 degrees it counts as open and reports so once.
class LeverManager : public Engine::Component {
public:
    static constexpr float kSpringOnTilt = 0.95f;  // cosine of the tilt at which the spring takes over
    static constexpr float kOpenTilt = 0.75f;      // cosine of the tilt at which the lever is open
    static constexpr float kSpringStrength = 10000.0f;

    float limit = -90.0f;                         // lower hinge limit and the spring's target, degrees
    Engine::Ref<Engine::HingeJoint> joint;        // the lever's hinge (set in the editor)
    Engine::Ref<Engine::SceneNode> centerOfMass;  // marks the lever body's centre of mass (set in the editor)
    Engine::Ref<Engine::RigidBody> body;          // the lever body (set in the editor)
    Engine::Ref<Engine::SceneNode> effect;        // optional hint shown until the lever opens

    /// Raised once, when the lever opens.
    Engine::Signal<> OnOpened;

    /// The spring has taken over.
    bool IsDriven() const { return driven; }
    /// The lever has opened.
    bool IsOpened() const { return opened; }

    static void DescribeFields(Engine::TypeBuilder<LeverManager>& t);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool driven = false;
    bool opened = false;
};

}  // namespace OrvekGames::GamePlay
