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

    static void DescribeFields(Engine::TypeBuilder<PlayerInputManager>& t);

protected:
    void OnUpdate() override;

private:
    void Press(Engine::Vec2 position);
    void Release();
    void Hold(Engine::Vec2 position, float frameTime);
};

}  // namespace OrvekGames::Player
