/*
 * Runs a small press, drag and release machine once per update, with `control` as its armed flag.
 * A press arms it, a long enough movement raises one direction and disarms it, and holding on arms
 * it again after the delay. Movement is measured from the press point, which stays put until the
 * next press.
 */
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
    mousePosition = Vec3::FromXY(position);
    OnStartControl.Raise(position);
}

void PlayerInputManager::Release() {
    control = false;
    OnEndControl.Raise(mousePosition.XY());
}

void PlayerInputManager::Hold(Vec2 position, float frameTime) {
    if (control) {
        const Vec3 moved = Vec3::FromXY(position) - mousePosition;
        if (moved.SqrMagnitude() < kArmDistanceSqr) return;
        control = false;
        const Vec3 n = moved.Normalized();
        // A screen movement of (30, 40) has length 50 and goes out as (-0.6, 0.8).
        OnControl.Raise(Vec2{-n.x, n.y});
        return;
    }
    // Reached only while disarmed, so an armed finger can rest without limit.
    timer += frameTime;
    if (timer > Timer) {
        control = true;
        timer = 0.0f;
    }
}

JELLY_COMPONENT(PlayerInputManager, "PlayerInputManager");

}  // namespace OrvekGames::Player
