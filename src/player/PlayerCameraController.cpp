/*
 * Moves the camera through an optional opening view, a glide to the character and then a steady
 * follow with shake. Introduce and StartControl start timed tasks that write the camera position
 * themselves, and isInited keeps the follow in OnAfterFrame off until a glide has ended. Init must
 * come first, because all three stages add the offset it measures.
 */
#include "player/PlayerCameraController.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Trig.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Player {

using Engine::Vec3;

void PlayerCameraController::DescribeFields(Engine::TypeBuilder<PlayerCameraController>& t) {
    t.Field("playerCamera", &PlayerCameraController::playerCamera).Field("player", &PlayerCameraController::player);
}

void PlayerCameraController::Init(const Engine::SceneNode& pivot) {
    if (!playerCamera || !player) {
        Engine::Log::Error("PlayerCameraController on '" + Node().Path() + "': playerCamera or player is not set");
        return;
    }
    Engine::SceneNode& camera = playerCamera->Node();
    // Measured before the camera is moved to the pivot; afterwards the authored offset from the
    // player would be lost.
    deltaPosition = camera.Position() - player->Position();
    camera.SetPosition(pivot.Position());
}

void PlayerCameraController::StartControl() {
    Engine::Log::Info("StartControl");
    if (!playerCamera || !player) return;
    // An opening view already running ends in this glide itself.
    if (IsIntroducing()) return;
    glide = StartTask(Glide());
}

// A watched node takes the player's place while it exists, with the same offset.
Vec3 PlayerCameraController::Target() const {
    const Engine::SceneNode* followed = watched ? watched.Get() : player.Get();
    return followed->Position() + deltaPosition;
}

Engine::TimedTask PlayerCameraController::Glide() {
    float timer = 0.0f;
    const float moveTime = kGlideTime;
    const Vec3 start = playerCamera->Node().Position();
    // The references are tested again each round because either node may be destroyed while the
    // task waits for the next frame.
    while (timer < moveTime && playerCamera && player) {
        // The target is taken afresh every frame, so a character falling meanwhile is still reached.
        playerCamera->Node().SetPosition(start + (Target() - start) * Engine::Mathf::Clamp01(timer / moveTime));
        timer += GetRuntime().Clock().DeltaTime();
        co_await Engine::EndOfFrame();
    }
    isInited = true;
}

void PlayerCameraController::Introduce(Engine::SceneNode& sight) {
    if (!playerCamera || !player) return;
    // Both tasks are stopped and the follow switched off first, so that only the new view writes
    // the camera position.
    if (glide) glide.Stop();
    if (intro) intro.Stop();
    isInited = false;
    intro = StartTask(Intro(Engine::Ref<Engine::SceneNode>(sight)));
}

bool PlayerCameraController::Touched() const {
    const Engine::Input& input = GetRuntime().GetInput();
    return input.PointerWentDown() && !input.PointerClaimed();
}

Engine::TimedTask PlayerCameraController::Intro(Engine::Ref<Engine::SceneNode> sight) {
    const Vec3 start = playerCamera->Node().Position();
    float timer = 0.0f;
    const float total = kIntroMoveTime + kIntroHoldTime;
    // The view ends early on a touch or when the sight is gone. The glide then starts from
    // wherever the camera is, so nothing jumps.
    while (timer < total && sight && playerCamera && !Touched()) {
        // Reaches 1 after the move time and stays there for the hold. A quarter of the way through
        // the move, the eased share is about 0.16.
        const float share = Engine::Mathf::SmoothStep(0.0f, 1.0f, Engine::Mathf::Clamp01(timer / kIntroMoveTime));
        playerCamera->Node().SetPosition(start + (sight->Position() + deltaPosition - start) * share);
        timer += GetRuntime().Clock().DeltaTime();
        co_await Engine::EndOfFrame();
    }
    if (playerCamera && player) glide = StartTask(Glide());
}

// A shake during another restarts it at full strength. The time runs down only in OnAfterFrame, so
// one asked for during an opening view waits for the follow.
void PlayerCameraController::Shake() {
    shakeLeft = kShakeTime;
    shakePhase = 0.0f;
}

// Two sines of unrelated rates: a wobble that looks random yet replays the same every time.
Vec3 PlayerCameraController::NextShakeOffset(float frameTime) {
    if (shakeLeft <= 0.0f) return Vec3::Zero();
    shakeLeft -= frameTime;
    shakePhase += frameTime;
    // Fades linearly with the time left; the clamp gives 0 when the last frame runs past the end.
    const float strength = kShakeAmplitude * Engine::Mathf::Clamp01(shakeLeft / kShakeTime);
    return {Engine::Trig::Sin(shakePhase * 53.0f) * strength, Engine::Trig::Sin(shakePhase * 41.0f + 1.3f) * strength, 0.0f};
}

void PlayerCameraController::OnAfterFrame() {
    if (!isInited || !playerCamera || !player) return;
    Engine::SceneNode& camera = playerCamera->Node();
    const float frameTime = GetRuntime().Clock().DeltaTime();
    // The follow works on the camera's place without last frame's shake.
    const Vec3 place = camera.Position() - shakeOffset;
    // The clamp stops a long frame from carrying the camera past its target.
    const float share = Engine::Mathf::Clamp01(kFollowRate * frameTime);
    const Vec3 followed = place + (Target() - place) * share;
    // Kept for the next frame to subtract; otherwise the follow would take the shake for real
    // movement.
    shakeOffset = NextShakeOffset(frameTime);
    camera.SetPosition(followed + shakeOffset);
}

JELLY_COMPONENT(PlayerCameraController, "PlayerCameraController");

}  // namespace OrvekGames::Player
