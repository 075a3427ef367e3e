#pragma once

#include "platform/object/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::Player {

/// Tells when the character's body lands from a fall: a downward speed of at least kMinFallSpeed is
/// mostly gone within one physics step (the ground stopped it). A slow sink, a gentle step down or
/// a body held still by the room do not count.
class BodyLanding : public Engine::Component {
public:
    static constexpr float kMinFallSpeed = 14.0f;  // world units per second
    static constexpr float kStopShare = 0.35f;     // at most this share of the fall speed is left
    static constexpr float kQuietTime = 0.3f;      // seconds after a landing before the next counts

    Engine::Ref<Engine::RigidBody> body;  // set in the editor: the character's main body
    Engine::Signal<> OnLanded;

    static void DescribeFields(Engine::TypeBuilder<BodyLanding>& t);

protected:
    void OnFixedStep() override;

private:
    float lastVerticalSpeed = 0.0f;
    double quietUntil = 0.0;
};

}  // namespace OrvekGames::Player
