/*
 * Drains a body of fluid once its lever opens. Creation subscribes Drain to the lever's signal;
 * Drain switches the colliders off in the same call, then starts Sink, which shrinks the surface
 * frame by frame and finally hides it.
 */
#include "gameplay/FluidManager.h"

#include "platform/core/Runtime.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::GamePlay {

void FluidManager::DescribeFields(Engine::TypeBuilder<FluidManager>& t) {
    t.Field("leverManager", &FluidManager::leverManager)
        .Field("surface", &FluidManager::surface)
        .Field("colliders", &FluidManager::colliders)
        .Field("drainTime", &FluidManager::drainTime)
        .Range(0.01, 3600);
}

void FluidManager::OnCreate() {
    if (LeverManager* lever = leverManager.Get()) leverConnection = lever->OnOpened.SubscribeScoped([this] { Drain(); });
}

void FluidManager::Drain() {
    // A repeated signal must not restart the sink, which would take the half-shrunk surface as its
    // full size.
    if (drained) return;
    drained = true;
    for (const Engine::Ref<Engine::Collider>& handle : colliders) {
        if (Engine::Collider* collider = handle.Get()) collider->SetEnabled(false);
    }
    sink = StartTask(Sink());
}

// The surface flattens toward its bottom edge: its height scales to nothing while its base stays.
Engine::TimedTask FluidManager::Sink() {
    Engine::SceneNode* fluid = surface.Get();
    if (!fluid) co_return;
    const Engine::Vec3 scale = fluid->LocalScale();
    const Engine::Vec3 position = fluid->LocalPosition();
    float timer = 0.0f;
    // The node may be destroyed during a frame's wait, so the handle is tested before the raw
    // pointer is used again.
    while (timer < drainTime && surface) {
        const float left = 1.0f - Engine::Mathf::Clamp01(timer / drainTime);
        fluid->SetLocalScale({scale.x, scale.y * left, scale.z});
        // The centre drops by half the lost height: at scale.y 2 and left 0.25 it moves down 0.75.
        fluid->SetLocalPosition({position.x, position.y - scale.y * (1.0f - left) * 0.5f, position.z});
        timer += GetRuntime().Clock().DeltaTime();
        co_await Engine::NextFrame();
    }
    if (surface) fluid->SetActive(false);
}

JELLY_COMPONENT(FluidManager, "FluidManager");

}  // namespace OrvekGames::GamePlay
