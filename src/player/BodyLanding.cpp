/*
 * Detects landings by comparing the body's vertical speed on consecutive fixed steps.
 */
#include "player/BodyLanding.h"

#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Player {

void BodyLanding::DescribeFields(Engine::TypeBuilder<BodyLanding>& t) { t.Field("body", &BodyLanding::body); }

void BodyLanding::OnFixedStep() {
    const Engine::RigidBody* rigidBody = body.Get();
    if (!rigidBody || rigidBody->IsKinematic()) {
        // Clears the old speed so a body that becomes dynamic again is not judged against a stale
        // fall.
        lastVerticalSpeed = 0.0f;
        return;
    }
    const float verticalSpeed = rigidBody->LinearVelocity().y;
    const double now = GetRuntime().Clock().TimeExact();
    const bool wasFalling = lastVerticalSpeed <= -kMinFallSpeed;
    // After falling at -20, any speed above -7 counts as stopped, upward ones included.
    const bool stopped = verticalSpeed > lastVerticalSpeed * kStopShare;
    lastVerticalSpeed = verticalSpeed;
    if (!wasFalling || !stopped || now < quietUntil) return;
    quietUntil = now + kQuietTime;
    OnLanded.Raise();
}

JELLY_COMPONENT(BodyLanding, "BodyLanding");

}  // namespace OrvekGames::Player
