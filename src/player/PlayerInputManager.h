#pragma once

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::Player {

/// Turns the primary pointer into a press, a rate-limited drag direction and a release. It knows
/// nothing of arms: the controller subscribes while a room is played and switches this component
/// off to lock the controls (switched off it reads nothing and raises nothing).
///
/// With `aimOnRelease` (the aim guide) a press aims instead: while the finger is 10 px or more from
/// its press point the direction is only shown (`IsAiming`, `AimDirection`), and the release raises
/// it as the press's one drag direction.
class PlayerInputManager : public Engine::Component {
public:
    /// Re-arm delay in seconds: a finger held away from its press point aims about three times a second.
    static constexpr float Timer = 0.33f;
    /// Movement (squared, in pixels²) from the press point that raises a drag direction.
    static constexpr float kArmDistanceSqr = 100.0f;

    /// The pointer went down; carries its position in pixels.
    Engine::Signal<Engine::Vec2> OnStartControl;
    /// A drag direction is ready: the unit screen movement from the press point with x negated, so it
    /// reads directly as a world XY direction under our camera, which looks along world −Z.
    Engine::Signal<Engine::Vec2> OnControl;
    /// The pointer went up; carries the press point, not where the finger was lifted.
    Engine::Signal<Engine::Vec2> OnEndControl;

    Engine::Vec3 mousePosition;  // press point in pixels (z always 0); the reference of every drag of the press
    bool control = false;        // armed: the next 10 px movement from the press point raises OnControl
    float timer = 0.0f;          // re-arm clock; runs only while held and disarmed
    bool aimOnRelease = false;   // the aim guide's mode; off, drags shoot as they are made

    /// The finger is down and far enough from its press point to aim (aim-on-release mode only).
    bool IsAiming() const { return aiming; }
    /// The direction the release would raise, in the form `OnControl` carries.
    Engine::Vec2 AimDirection() const { return aimDirection; }

    static void DescribeFields(Engine::TypeBuilder<PlayerInputManager>& t);

protected:
    void OnUpdate() override;

private:
    void Press(Engine::Vec2 position);
    void Release();
    void Hold(Engine::Vec2 position, float frameTime);
    void Aim(Engine::Vec2 position);
    /// The unit movement from the press point with x negated, or false within 10 px of it.
    bool DragDirection(Engine::Vec2 position, Engine::Vec2& direction) const;

    bool aiming = false;
    Engine::Vec2 aimDirection;
};

}  // namespace OrvekGames::Player
