#include "player/PlayerInputManager.h"

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Player {

using Engine::Vec2;
using Engine::Vec3;

void PlayerInputManager::DescribeFields(Engine::TypeBuilder<PlayerInputManager>& /*t*/) {}

void PlayerInputManager::OnUpdate() {
    Engine::Runtime& runtime = GetRuntime();
    const Engine::Input& input = runtime.GetInput();
    // A press the UI took (a button under the finger) is not a drag for the game.
    if (input.PointerClaimed()) return;
    if (input.PointerWentDown()) {
        Press(input.PointerPosition());
    } else if (input.PointerWentUp()) {
        Release();
    } else if (input.PointerHeld()) {
        Hold(input.PointerPosition(), runtime.Clock().DeltaTime());
    }
}

void PlayerInputManager::Press(Vec2 position) {
    control = true;
    aiming = false;
    mousePosition = Vec3::FromXY(position);
    OnStartControl.Raise(position);
}

void PlayerInputManager::Release() {
    control = false;
    // The aim shown while the finger was down is the one shot, once for the press.
    if (aiming) {
        aiming = false;
        OnControl.Raise(aimDirection);
    }
    OnEndControl.Raise(mousePosition.XY());
}

bool PlayerInputManager::DragDirection(Vec2 position, Vec2& direction) const {
    const Vec3 moved = Vec3::FromXY(position) - mousePosition;
    if (moved.SqrMagnitude() < kArmDistanceSqr) return false;
    const Vec3 n = moved.Normalized();
    direction = Vec2{-n.x, n.y};
    return true;
}

void PlayerInputManager::Hold(Vec2 position, float frameTime) {
    if (aimOnRelease) {
        Aim(position);
        return;
    }
    if (control) {
        Vec2 direction;
        if (!DragDirection(position, direction)) return;
        control = false;
        OnControl.Raise(direction);
        return;
    }
    timer += frameTime;
    if (timer > Timer) {
        control = true;
        timer = 0.0f;
    }
}

// Back within 10 px of the press point the aim is put down: letting go there shoots nothing.
void PlayerInputManager::Aim(Vec2 position) { aiming = control && DragDirection(position, aimDirection); }

JELLY_COMPONENT(PlayerInputManager, "PlayerInputManager");

}  // namespace OrvekGames::Player
