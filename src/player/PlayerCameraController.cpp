#include "player/PlayerCameraController.h"

#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/math/Mathf.h"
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
    deltaPosition = camera.Position() - player->Position();
    camera.SetPosition(pivot.Position());
}

void PlayerCameraController::StartControl() {
    Engine::Log::Info("StartControl");
    if (!playerCamera || !player) return;
    glide = StartTask(Glide());
}

Vec3 PlayerCameraController::Target() const { return player->Position() + deltaPosition; }

Engine::TimedTask PlayerCameraController::Glide() {
    float timer = 0.0f;
    const float moveTime = kGlideTime;
    const Vec3 start = playerCamera->Node().Position();
    while (timer < moveTime && playerCamera && player) {
        // The target is taken afresh every frame, so a character falling meanwhile is still reached.
        playerCamera->Node().SetPosition(start + (Target() - start) * Engine::Mathf::Clamp01(timer / moveTime));
        timer += GetRuntime().Clock().DeltaTime();
        co_await Engine::EndOfFrame();
    }
    isInited = true;
}

void PlayerCameraController::OnAfterFrame() {
    if (!isInited || !playerCamera || !player) return;
    Engine::SceneNode& camera = playerCamera->Node();
    const float share = Engine::Mathf::Clamp01(kFollowRate * GetRuntime().Clock().DeltaTime());
    camera.SetPosition(camera.Position() + (Target() - camera.Position()) * share);
}

JELLY_COMPONENT(PlayerCameraController, "PlayerCameraController");

}  // namespace OrvekGames::Player
